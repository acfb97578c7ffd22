// The shipped dictionaries against what the game uses: every key code or a template
// asks for has a text in every language, the texts of one key have the same
// placeholders in every language, and the language folders hold the same resources.
// Adding a key to code or a template without its texts fails here, naming it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/json/JCollection.h"
#include "framework/localization/LString.h"
#include "framework/localization/TextFormat.h"

namespace fs = std::filesystem;
using namespace yondo;

namespace {

const fs::path kAssets = TUBESORT_ASSET_DIR;
// The sources are reached through the asset folder, so "src" has to stay next to it; move either
// one and the scan in KeysInCode looks in the wrong place.
const fs::path kSources = fs::path(TUBESORT_ASSET_DIR) / ".." / "src";
// The codes double as folder names under kAssets. A language added here is covered by the three
// tests below; "en" is the one the others are compared with.
const char* const kLanguages[] = {"en", "zh", "zht"};

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Problems are gathered in errors instead of failing at once, so one run can report them together.
// The test of used keys turns them into failures.
struct Dictionary {
    std::map<std::string, std::string> texts;   // key -> text, all three files
    std::map<std::string, std::string> fileOf;  // key -> the file that holds it
    std::vector<std::string> errors;
};

Dictionary LoadLanguage(const std::string& lang) {
    // A missing or malformed file, or a value that is not a text, is noted and skipped, so the
    // remaining entries are still loaded and checked.
    Dictionary d;
    for (std::string_view name : LString::kDictionaries) {
        const fs::path file = kAssets / lang / (std::string(name) + ".json");
        if (!fs::exists(file)) {
            d.errors.push_back(file.string() + " is missing");
            continue;
        }
        JPtr<JObject> object = JObject::OptParse(ReadFile(file), nullptr);
        if (!object) {
            d.errors.push_back(file.string() + " is not a JSON object");
            continue;
        }
        for (const JObject::Member& m : object->Members()) {
            std::string key(m.key);
            if (!m.value->IsString()) {
                d.errors.push_back(file.string() + ": " + key + " is not a text");
                continue;
            }
            // A key in two files is an error, yet loading goes on: the later file then overwrites
            // both maps. A key in the first and third file gives one error, the third file's text,
            // and the third file's name in fileOf.
            if (auto it = d.fileOf.find(key); it != d.fileOf.end()) {
                d.errors.push_back(lang + ": " + key + " is in both " + it->second + " and " +
                                   std::string(name));
            }
            d.texts[key] = m.value->AsString();
            d.fileOf[key] = std::string(name);
        }
    }
    return d;
}

// Keys named in code: T("..."), ToLocalized("..."), Localized("..."), ShowTip("...").
std::map<std::string, std::string> KeysInCode() {
    std::map<std::string, std::string> keys;  // key -> where
    // Only a literal first argument is found: T("Hello", 3) gives Hello, while T(key) gives
    // nothing. The word boundary keeps a name that merely ends in T, such as GetT("Hello"), from
    // matching. The raw text is scanned, so a call inside a comment counts too.
    const std::regex call(
        R"re(\b(?:T|ToLocalized|Localized|ShowTip)\(\s*"([A-Za-z][A-Za-z0-9_]*)")re");
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string text = ReadFile(entry.path());
        // The matches point into text, so it must live as long as the loop. emplace keeps the
        // first place found for a key and ignores later ones.
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            keys.emplace((*it)[1], fs::relative(entry.path(), kSources).string());
        }
    }
    // Keys used through their LString constant have no literal at the call, so the whole list is
    // added. Those already found keep their source file as the place.
    for (std::string_view key : LString::All()) keys.emplace(std::string(key), "LString");
    return keys;
}

// Walks a template depth first: the labels of this node, then each child by the same rule. A node
// that is null or not an object ends its branch, which also makes the cast below valid.
void CollectTemplateKeys(const JPtr<JToken>& node, const std::string& where,
                         std::map<std::string, std::string>& keys) {
    if (!node || !node->IsObject()) return;
    const JObject& object = static_cast<const JObject&>(*node);
    JPtr<JToken> components = object["components"];
    if (components->IsArray()) {
        for (int i = 0; i < components->Count(); ++i) {
            JPtr<JToken> c = (*components)[i];
            // An empty Key means the label keeps its authored text, so there is nothing to look
            // up.
            if (c->IsObject() && (*c)["type"]->OptString("") == "TextHelper") {
                const std::string key = (*c)["Key"]->OptString("");
                if (!key.empty()) keys.emplace(key, where);
            }
        }
    }
    JPtr<JToken> children = object["children"];
    if (children->IsArray()) {
        for (int i = 0; i < children->Count(); ++i)
            CollectTemplateKeys((*children)[i], where, keys);
    }
}

// Keys of the TextHelper labels in every template under the resource folder.
std::map<std::string, std::string> KeysInTemplates() {
    std::map<std::string, std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".json") continue;
        JPtr<JObject> root = JObject::OptParse(ReadFile(entry.path()), nullptr);
        // Dictionaries and other JSON lie under the same folder. A root with neither "components"
        // nor "children" is not taken as a template.
        if (!root || (!root->Has("components") && !root->Has("children"))) continue;
        CollectTemplateKeys(root, fs::relative(entry.path(), kAssets).string(), keys);
    }
    return keys;
}

// The placeholders of a text, sorted: "{0}", "{1:F2}", ...; braces written "{{" skipped.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    // The doubled braces come first in the pattern, so "{{" is consumed before "{...}" is tried.
    // In "{{0}} stays {0}" the matches are "{{", "}}" and "{0}", and only the last is kept.
    const std::regex placeholder(R"(\{\{|\}\}|\{[^{}]*\})");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
        const std::string p = it->str();
        // A multiset ignores order but counts repeats: "{1} of {0}" equals "{0} of {1}", while
        // "{0} {0}" differs from "{0}". The format is part of the entry, so "{0:N0}" and "{0}"
        // differ.
        if (p != "{{" && p != "}}") found.insert(p);
    }
    return found;
}

// Paths are relative to the folder, so the same resource compares equal in two languages.
// Directories are not recorded, so an extra empty one goes unnoticed.
std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
    }
    return files;
}

TEST(LocalizationKeysTest, EveryUsedKeyHasATextInEveryLanguage) {
    std::map<std::string, std::string> used = KeysInCode();
    for (auto& [key, where] : KeysInTemplates()) used.emplace(key, where);
    // A floor on the number of keys: without it, a scan that found almost nothing would let the
    // loops below pass.
    ASSERT_GE(used.size(), 166u);
    for (const char* lang : kLanguages) {
        const Dictionary d = LoadLanguage(lang);
        for (const std::string& error : d.errors) ADD_FAILURE() << error;
        for (const auto& [key, where] : used) {
            auto it = d.texts.find(key);
            if (it == d.texts.end()) {
                ADD_FAILURE() << lang << ": no text for " << key << " (used in " << where << ")";
            } else if (it->second.empty()) {
                ADD_FAILURE() << lang << ": the text of " << key << " is empty";
            }
        }
    }
}

TEST(LocalizationKeysTest, LanguagesHaveTheSameKeysAndPlaceholders) {
    const Dictionary reference = LoadLanguage("en");
    ASSERT_FALSE(reference.texts.empty());
    // Ten arguments fill "{0}" to "{9}"; a text that asks for "{10}" is reported as a problem.
    const std::vector<FormatArg> args(10, FormatArg("x"));
    for (const char* lang : kLanguages) {
        const Dictionary d = LoadLanguage(lang);
        // This loop finds keys that English lacks and the one after it finds keys that this
        // language lacks. English also runs against itself, which is how its own texts get the
        // format check.
        for (const auto& [key, text] : d.texts) {
            auto ref = reference.texts.find(key);
            if (ref == reference.texts.end()) {
                ADD_FAILURE() << lang << ": " << key << " has no English text";
                continue;
            }
            // at() cannot throw here: LoadLanguage writes texts and fileOf together, and the key
            // is known to be in both dictionaries.
            EXPECT_EQ(d.fileOf.at(key), reference.fileOf.at(key)) << lang << ": " << key;
            EXPECT_EQ(Placeholders(text), Placeholders(ref->second))
                << lang << ": " << key << ": \"" << text << "\" against \"" << ref->second << "\"";
            // Every text formats cleanly: no stray brace, no placeholder it cannot fill.
            std::string problem;
            FormatText(text, args, CultureInfo::Get("en-US"), &problem);
            EXPECT_EQ(problem, "") << lang << ": " << key << ": \"" << text << "\"";
        }
        for (const auto& [key, text] : reference.texts) {
            EXPECT_TRUE(d.texts.count(key)) << lang << ": no text for " << key;
        }
    }
}

TEST(LocalizationKeysTest, LanguageFoldersHoldTheSameResources) {
    // Names are compared, not contents, so a file copied over from English without translation
    // still passes.
    const std::set<std::string> reference = FilesUnder(kAssets / "en");
    for (const char* lang : kLanguages) {
        EXPECT_EQ(FilesUnder(kAssets / lang), reference) << lang << "/ differs from en/";
    }
}

}  // namespace
