#pragma once
// Keeps the lines of the text resource "WordFilter", read in the background once
// every module is ready. Nothing consults the list yet.

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "client/BaseModule.h"

namespace game {

class WordFilterModule : public BaseModule {
public:
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override;
    void Ready() override;

    // The words, split at "\r\n"; empty until loaded (waits for a load in progress).
    const std::vector<std::string>& filterWords();

private:
    std::future<std::vector<std::string>> loading_;
    std::vector<std::string> words_;
};

}  // namespace game
