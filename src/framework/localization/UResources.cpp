/*
 * Loads packaged resources by path, at once or on the main loop's next frame. The direct calls
 * reach the current engine's loader through Packaged and give an empty result when there is no
 * engine. The async calls go through LoadLater, which gathers callbacks per path in a static map
 * and posts one load for them, and that load uses the direct call. The maps have no lock, so
 * requests have to come from the main thread.
 */
#include "framework/localization/UResources.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/Resources.h"

namespace yondo {

namespace {

engine::Resources* Packaged(std::string_view path) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
        engine::Log::Error("resources", "no engine to load \"" + std::string(path) + "\"");
        return nullptr;
    }
    return &engine->GetResources();
}

// Callbacks waiting for one path's load, per kind of load.
template <class Result>
using Waiting = std::map<std::string, std::vector<std::function<void(Result)>>, std::less<>>;

// Queues `onDone` under `path`; the first request posts the load to the next frame.
// The posted work owns a guard, so a queue destroyed before it runs (its engine
// gone) still forgets the path and a later request loads afresh.
template <class Result, class Load>
void LoadLater(Waiting<Result>& waiting, std::string_view path, std::function<void(Result)> onDone,
               Load load) {
    engine::Engine* engine = engine::Engine::Current();
    // With no engine or an empty callback the request is dropped, and nothing is called later.
    if (!engine || !onDone) return;
    auto [it, first] = waiting.try_emplace(std::string(path));
    it->second.push_back(std::move(onDone));
    // An entry already there means a load is posted; this callback has joined its list and needs
    // no second post.
    if (!first) return;
    // Holds a reference to the map, so the map has to outlive the posted work; both callers pass
    // function statics.
    struct Guard {
        Waiting<Result>& waiting;
        std::string path;
        bool ran = false;
        ~Guard() {
            if (!ran) waiting.erase(path);
        }
    };
    // Made in place: a moved-from temporary's destructor would forget the path at once.
    std::shared_ptr<Guard> guard(new Guard{waiting, std::string(path)});
    // Copies of the work share one guard, so its destructor runs when the last copy goes.
    engine->GetMainThreadQueue().Post([guard, load] {
        // Set first, so the destructor leaves the map alone: a callback may have queued the same
        // path again, and erasing it would lose that new request.
        guard->ran = true;
        auto found = guard->waiting.find(guard->path);
        if (found == guard->waiting.end()) return;
        // The list is taken out and its entry erased before loading, so a request for this path
        // made by a callback opens a fresh entry instead of changing the vector being walked.
        std::vector<std::function<void(Result)>> callbacks = std::move(found->second);
        guard->waiting.erase(found);
        Result result = load(guard->path);
        for (auto& callback : callbacks) callback(result);
    });
}

// Texts and templates wait in separate maps because their callbacks take different types; the same
// path can be pending in both.
Waiting<std::optional<std::string>>& WaitingTexts() {
    static Waiting<std::optional<std::string>> waiting;
    return waiting;
}

Waiting<engine::TemplateRef>& WaitingTemplates() {
    static Waiting<engine::TemplateRef> waiting;
    return waiting;
}

}  // namespace

void UResources::LoadTextAsync(std::string_view path,
                               std::function<void(std::optional<std::string>)> onDone) {
    LoadLater(WaitingTexts(), path, std::move(onDone),
              [](const std::string& p) { return LoadText(p); });
}

void UResources::LoadTemplateAsync(std::string_view path,
                                   std::function<void(engine::TemplateRef)> onDone) {
    LoadLater(WaitingTemplates(), path, std::move(onDone),
              [](const std::string& p) { return LoadTemplate(p); });
}

std::optional<std::string> UResources::ReqFile(std::string_view) {
    return std::nullopt;
}

std::string UResources::FileKey(std::string_view path) {
    std::string key;
    for (char c : path) {
        if (c == '/') {
            key += "_!_";
        } else {
            key += c;
        }
    }
    return key;
}

std::optional<std::string> UResources::LoadText(std::string_view path) {
    // A replacement would win over the package and return before the engine is looked up; ReqFile
    // gives none, so the packaged text is used.
    if (std::optional<std::string> replaced = ReqFile(path)) return replaced;
    engine::Resources* resources = Packaged(path);
    return resources ? resources->LoadText(path) : std::nullopt;
}

engine::TemplateRef UResources::LoadTemplate(std::string_view path) {
    engine::Resources* resources = Packaged(path);
    return resources ? resources->LoadTemplate(path) : nullptr;
}

engine::Ref<engine::GameObject> UResources::Instantiate(std::string_view path,
                                                        engine::Ref<engine::GameObject> parent) {
    engine::Resources* resources = Packaged(path);
    return resources ? resources->Instantiate(path, parent) : engine::Ref<engine::GameObject>();
}

bool UResources::Exists(std::string_view path) {
    engine::Resources* resources = Packaged(path);
    // Without an engine this is false, after Packaged has logged the error.
    return resources && resources->Exists(path);
}

}  // namespace yondo
