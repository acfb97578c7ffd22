#include "framework/localization/UResources.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

}  // namespace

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
    return resources && resources->Exists(path);
}

}  // namespace yondo
