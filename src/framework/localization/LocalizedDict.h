#pragma once
// The merged text dictionary: every loaded dictionary file's key -> text, later files
// overriding earlier ones. Texts may hold "$$$" where a line break belongs and
// placeholders {0}, {1}, ... (see TextFormat.h).
//
// A dictionary file is a JSON object of key -> text in the language folder, loaded
// through LResources ("TolmoText" in zht is "zht/TolmoText.json").

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "framework/localization/TextFormat.h"

namespace yondo {

class LocalizedDict {
public:
    static LocalizedDict& Ins();

    // Adds a dictionary file's texts. A missing file logs "没有找到当前语言对应的资源"
    // with the path and changes nothing; a key already present logs
    // "发现重复的key<key>,将替换该key对应的值" and takes the new text. A file that is
    // not a JSON object of texts logs one error and adds nothing. True when added.
    bool Load(std::string_view dictionaryPath);
    // Adds texts from a dictionary's JSON text, as Load does with a file's.
    bool LoadText(std::string_view json, std::string_view sourceName);
    // Empties the dictionary (and forgets which texts were reported).
    void UnLoad() {
        Dict.clear();
        reportedFormats_.clear();
    }

    // The text for `key`, formatted with `args` when there are any (culture of the
    // current language), with "$$$" as "\r\n". A key with no text or an empty one logs
    // "没有找到相应的本地化字符串:<key>" and gives the key itself. Formatting
    // problems (see TextFormat.h) leave the text as written and are logged once per key.
    std::string Localized(std::string_view key, std::span<const FormatArg> args = {});

    std::map<std::string, std::string, std::less<>> Dict;

private:
    std::set<std::string, std::less<>> reportedFormats_;
};

}  // namespace yondo
