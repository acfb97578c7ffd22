/*
 * Loads the "WordFilter" text in the background and splits it into lines. Ready finds the path and
 * starts the task; filterWords collects its result once, so the first call after Ready may block
 * until the file is read.
 */
#include "client/WordFilterModule.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace game {

void WordFilterModule::Init(const JsonLiteDB& db, const JPtr<JObject>& json,
                            std::function<void()> cb) {
    cb();
}

void WordFilterModule::Ready() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    // The file is found here, on the main loop, and only read in the background.
    std::optional<std::filesystem::path> path =
        engine->GetResources().Resolve("WordFilter", {".txt"});
    if (!path) return;
    loading_ = std::async(std::launch::async, [file = *path] {
        std::vector<std::string> words;
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string_view rest = text;
        while (!rest.empty()) {
            std::size_t end = rest.find("\r\n");
            words.emplace_back(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            // Skips both characters of the separator: "a\r\nb" gives "a" and "b", and a separator
            // at the very end adds no empty word.
            rest.remove_prefix(end + 2);
        }
        return words;
    });
}

const std::vector<std::string>& WordFilterModule::filterWords() {
    if (loading_.valid()) words_ = loading_.get();
    return words_;
}

}  // namespace game
