/*
 * Merges key-to-text JSON files into one in-memory map and answers lookups from it. Load finds a
 * file by its path and hands the contents to LoadText, which checks the whole object before it
 * writes to Dict. Localized reads Dict, formats with the arguments and turns the line break marks
 * into real breaks last.
 */
#include "framework/localization/LocalizedDict.h"

#include "engine/core/Log.h"
#include "framework/json/JCollection.h"
#include "framework/localization/LResources.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"

namespace yondo {

namespace {

constexpr const char* kTag = "localization";

}  // namespace

LocalizedDict& LocalizedDict::Ins() {
    static LocalizedDict dict;
    return dict;
}

bool LocalizedDict::Load(std::string_view dictionaryPath) {
    if (!LResources::Exists(dictionaryPath)) {
        engine::Log::Error(
            kTag, "没有找到当前语言对应的资源" + Localization::ConvertAssetPath(dictionaryPath));
        return false;
    }
    std::optional<std::string> text = LResources::LoadText(dictionaryPath);
    if (!text) return false;
    return LoadText(*text, Localization::ConvertAssetPath(dictionaryPath));
}

bool LocalizedDict::LoadText(std::string_view json, std::string_view sourceName) {
    JPtr<JObject> object = JObject::OptParse(json, nullptr);
    if (!object) {
        engine::Log::Error(kTag, std::string(sourceName) + ": not a JSON object");
        return false;
    }
    // Checks all members before the merge below, so a file with one bad value leaves Dict as it
    // was.
    for (const JObject::Member& member : object->Members()) {
        if (!member.value->IsString()) {
            engine::Log::Error(kTag, std::string(sourceName) + ": the text of \"" +
                                         std::string(member.key) + "\" is not a string");
            return false;
        }
    }
    for (const JObject::Member& member : object->Members()) {
        // try_emplace keeps an existing entry and gives added as false, so the new text has to be
        // assigned separately.
        auto [it, added] = Dict.try_emplace(std::string(member.key), member.value->AsString());
        if (!added) {
            engine::Log::Error(kTag,
                               "发现重复的key" + std::string(member.key) + ",将替换该key对应的值");
            it->second = member.value->AsString();
        }
    }
    engine::Log::Info(
        kTag, std::string(sourceName) + ": " + std::to_string(object->Members().size()) + " texts");
    return true;
}

std::string LocalizedDict::Localized(std::string_view key, std::span<const FormatArg> args) {
    auto it = Dict.find(key);
    std::string text;
    if (it != Dict.end()) {
        text = it->second;
        // Without arguments FormatText is skipped, so an escaped "{{" stays doubled in the result.
        if (!args.empty()) {
            std::string problem;
            text = FormatText(text, args, Localization::GetCulture(), &problem);
            // The insert runs only when there is a problem, and its second is false for a key
            // already in the set, so repeated lookups do not fill the log.
            if (!problem.empty() && reportedFormats_.insert(std::string(key)).second) {
                engine::Log::Warning(
                    kTag, "text \"" + std::string(key) + "\": " + problem + "; shown as written");
            }
        }
    }
    if (text.empty()) {
        engine::Log::Error(kTag, "没有找到相应的本地化字符串:" + std::string(key));
        return std::string(key);
    }
    // Runs after formatting, so a "$$$" that came in with an argument becomes a line break too.
    return LocalizedUtil::RecoverNewLine(text);
}

}  // namespace yondo
