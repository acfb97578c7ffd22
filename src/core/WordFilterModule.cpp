/*
 * Reads "WordFilter" through ReadTextResource in a task started by Ready, and splits it at "\r\n".
 * filterWords waits for that task on its first call and serves the kept list afterwards.
 */
#include "core/WordFilterModule.h"

#include "core/TextResource.h"

namespace game {

void WordFilterModule::Init(const JsonLiteDB& db, const JPtr<JObject>& json,
                            std::function<void()> cb) {
    cb();
}

void WordFilterModule::Ready() {
    loading_ = std::async(std::launch::async, [] {
        std::vector<std::string> words;
        auto text = ReadTextResource("WordFilter");
        // A missing resource gives an empty list, not an error.
        if (!text) return words;
        std::string_view rest = *text;
        while (!rest.empty()) {
            std::size_t end = rest.find("\r\n");
            words.emplace_back(rest.substr(0, end));
            if (end == std::string_view::npos) break;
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
