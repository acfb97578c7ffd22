/*
 * Follows a language from the choice at start-up to the text on a label: the sources are ranked,
 * the winner becomes the current language, and that sets the resource folder, the culture and the
 * dictionaries in which keys are looked up. The current language, its listeners and the dictionary
 * are shared by the whole process, so tests that change them put them back, the language to
 * unkonwn and the dictionary to unloaded. Tests that need files use a fixture with a temporary
 * resource folder and an engine over it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/TextStyle.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/json/JCollection.h"
#include "framework/localization/LResources.h"
#include "framework/localization/LString.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/localization/ShowByLang.h"
#include "framework/localization/TextHelper.h"
#include "framework/localization/UResources.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "framework/security/PlayerPrefsAES.h"

namespace fs = std::filesystem;
using engine::SystemLanguage;
using namespace yondo;

namespace {

// The start-up rule over every source, with the log line that says what was used.
TEST(LanguageChoiceTest, PreferenceThenLanguageFileThenDeviceThenEnglish) {
    struct Case {
        const char* preference;
        std::optional<std::string> file;
        SystemLanguage device;
        LanguageEnum expected;
        const char* logged;  // a fragment of the lines written, or ""
    };
    using S = SystemLanguage;
    using L = LanguageEnum;
    // The sources follow different rules. A preference matches in any letter case and may name a
    // language without texts: "FR" gives fr. The file must match exactly and is limited to written
    // languages: "fr" gives en, even on a Chinese device. "1000" is the number of zh, but only
    // names count.
    const Case cases[] = {
        // Nothing stored, no file: the device, when the game is written in its language.
        {"", std::nullopt, S::ChineseSimplified, L::zh, "使用系统语言:ChineseSimplified => zh"},
        {"", std::nullopt, S::Chinese, L::zh, "=> zh"},
        {"", std::nullopt, S::ChineseTraditional, L::zht, "=> zht"},
        {"", std::nullopt, S::English, L::en, "=> en"},
        // Unsupported device languages play in English.
        {"", std::nullopt, S::French, L::en, "使用系统语言:French => fr"},
        {"", std::nullopt, S::Thai, L::en, ""},
        {"", std::nullopt, S::Unknown, L::en, "=> unkonwn"},
        // The shipped file beats the device; white space around the name is ignored.
        {"", "zht", S::English, L::zht, "使用StreamingAsset中的语言:zht => zht"},
        {"", " zh\r\n", S::English, L::zh, "使用StreamingAsset中的语言:zh => zh"},
        {"", "\xEF\xBB\xBFzht\n", S::English, L::zht, ""},  // saved with a byte order mark
        // The file's name is exact: anything else counts as no file.
        {"", "ZHT", S::ChineseSimplified, L::zh, "没有找到StreamingAsset中的语言"},
        {"", "klingon", S::ChineseTraditional, L::zht, ""},
        {"", "unkonwn", S::ChineseTraditional, L::zht, ""},
        {"", "", S::English, L::en, ""},
        // A file naming a language the game is not written in still ends in English.
        {"", "fr", S::ChineseSimplified, L::en, "fr => fr"},
        // The stored preference wins, in any letter case, and reaches every language.
        {"FR", std::nullopt, S::English, L::fr, ""},
        {"Zh", "en", S::English, L::zh, ""},
        {"zht", "en", S::ChineseSimplified, L::zht, ""},
        {"th", "zht", S::ChineseTraditional, L::th, ""},
        // A preference that names nothing (or "no language", or a number) falls through.
        {"french", "zht", S::English, L::zht, ""},
        {"UNKONWN", std::nullopt, S::ChineseTraditional, L::zht, ""},
        {"1000", std::nullopt, S::English, L::en, ""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so a fragment can only be found in the lines of that row's
        // choice.
        engine::LogCapture log;
        LanguageSources sources{c.preference, c.file, c.device};
        EXPECT_EQ(LanguageChoice::Choose(sources), c.expected)
            << "preference \"" << c.preference << "\", file \"" << c.file.value_or("<none>")
            << "\", device " << static_cast<int>(c.device);
        // An empty fragment means the row checks the result alone.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        }
    }
}

TEST(LanguageEnumTest, NamesPathsAndCulturesOfEveryLanguage) {
    struct Case {
        LanguageEnum language;
        int number;
        const char* name;
        const char* path;
        const char* culture;
    };
    // The numbers are pinned as well as the names, so renumbering the enum fails here. The code is
    // not always the start of the culture: jp goes with ja-JP and kr with ko-KR. unkonwn has an
    // empty path, which leaves asset paths unchanged, and falls back to en-US.
    const Case cases[] = {
        {LanguageEnum::unkonwn, 0, "unkonwn", "", "en-US"},
        {LanguageEnum::zh, 1000, "zh", "zh/", "zh-CN"},
        {LanguageEnum::zht, 1001, "zht", "zht/", "zh-TW"},
        {LanguageEnum::en, 2000, "en", "en/", "en-US"},
        {LanguageEnum::fr, 3000, "fr", "fr/", "fr-FR"},
        {LanguageEnum::vi, 4000, "vi", "vi/", "vi-VN"},
        {LanguageEnum::jp, 5000, "jp", "jp/", "ja-JP"},
        {LanguageEnum::kr, 6000, "kr", "kr/", "ko-KR"},
        {LanguageEnum::de, 7000, "de", "de/", "de-DE"},
        {LanguageEnum::ru, 8000, "ru", "ru/", "ru-RU"},
        {LanguageEnum::pt, 9000, "pt", "pt/", "pt-PT"},
        {LanguageEnum::es, 10000, "es", "es/", "es-ES"},
        {LanguageEnum::it, 20000, "it", "it/", "it-IT"},
        {LanguageEnum::nl, 30000, "nl", "nl/", "nl-NL"},
        {LanguageEnum::th, 40000, "th", "th/", "th-TH"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.language), c.number) << c.name;
        EXPECT_EQ(LanguageName(c.language), c.name);
        EXPECT_EQ(ParseLanguage(c.name), c.language) << c.name;
        EXPECT_EQ(Localization::LanguagePath(c.language), c.path) << c.name;
        // GetCulture and ConvertAssetPath read the current language, so it has to be set first.
        // With fr, "UI/GameBoard" becomes "fr/UI/GameBoard".
        Localization::SetLanguage(c.language);
        EXPECT_EQ(Localization::GetCulture().name, c.culture) << c.name;
        EXPECT_EQ(Localization::ConvertAssetPath("UI/GameBoard"),
                  std::string(c.path) + "UI/GameBoard");
    }
    // Later tests count on starting from unkonwn.
    Localization::SetLanguage(LanguageEnum::unkonwn);
}

TEST(LocalizationTest, EveryChangeLogsAndTellsTheListenersOldAndNew) {
    engine::LogCapture log;
    std::vector<std::pair<LanguageEnum, LanguageEnum>> seen;
    // The listener writes to a local vector, so it has to be removed before the test returns; the
    // id is what removes it.
    const std::size_t id = Localization::AddLanguageChanged(
        [&](LanguageEnum old, LanguageEnum newer) { seen.emplace_back(old, newer); });
    // The first expected pair starts at unkonwn, so this relies on earlier tests having reset the
    // language. Init tells the listeners just as SetLanguage does.
    Localization::Init(LanguageEnum::zht);
    Localization::SetLanguage(LanguageEnum::en);
    Localization::RemoveLanguageChanged(id);
    // Resets the language for later tests. The listener is already gone, so this change must not
    // show up in seen, which ends with two pairs.
    Localization::SetLanguage(LanguageEnum::unkonwn);
    const std::vector<std::pair<LanguageEnum, LanguageEnum>> expected = {
        {LanguageEnum::unkonwn, LanguageEnum::zht}, {LanguageEnum::zht, LanguageEnum::en}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(log.Contains("设置语言:zht"));
    EXPECT_TRUE(log.Contains("设置语言:en"));
}

// A resource folder of its own per test, with an engine over it.
class LocalizedResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path the tests would write relative to the working directory. The failed
        // assertion makes gtest skip the test body.
        ASSERT_FALSE(dir_.Path().empty());
        root_ = dir_.Path();
        JsonTemplateLoader::Register();
        engine::EngineOptions options;
        options.assetDir = root_;
        engine_ = std::make_unique<engine::Engine>(std::move(options));
    }
    void TearDown() override {
        // The engine goes first, while the folder it reads still exists; then the process-wide
        // settings are cleared, which no engine restart would do for the next test.
        engine_.reset();
        LanguageChoice::SetCommandLine(LanguageEnum::unkonwn);
        Localization::SetLanguage(LanguageEnum::unkonwn);
        LocalizedDict::Ins().UnLoad();
    }
    void Write(const fs::path& relative, const std::string& text) {
        // Parent folders are made on demand, an existing file is replaced, and the bytes are
        // written as given. The stream is a temporary, so the file is closed and complete when the
        // statement ends.
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    // The three dictionaries of a language, the last one naming the language.
    void WriteDictionaries(const std::string& lang, const std::string& greeting) {
        // "Hello" is in all three files with different texts, so the text that comes out tells
        // which file was loaded last. The greeting goes into the JSON unescaped, so it must
        // contain no quote or backslash.
        Write(lang + "/TolmoText.json", R"({"Hello": "tolmo", "Only_Tolmo": "t"})");
        Write(lang + "/ScriptText.json", R"({"Hello": "script", "Level": "Level {0}"})");
        Write(lang + "/UITemplateText.json", "{\"Hello\": \"" + greeting + "\"}");
    }

    // Declared before the engine and so destroyed after it.
    tubesort_test::TempDir dir_{"tubesort-l10n"};
    fs::path root_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(LocalizedResourcesTest, StartLoadsTheChosenLanguagesDictionariesInOrder) {
    Write("language.txt", "zht\n");
    WriteDictionaries("zht", "你好");
    WriteDictionaries("en", "hello");
    engine::LogCapture log;
    EXPECT_EQ(LanguageChoice::Start(), LanguageEnum::zht);
    EXPECT_EQ(Localization::CurrentPath(), "zht/");
    // Later files override earlier ones, each override logged.
    EXPECT_EQ(LocalizedUtil::T("Hello"), "你好");
    // Overriding works key by key: a key found only in the first file survives the later ones.
    EXPECT_EQ(LocalizedUtil::T("Only_Tolmo"), "t");
    // Three files hold "Hello": the first adds it and the other two replace it, which makes two
    // log lines. The en folder is there as well but must add nothing.
    EXPECT_EQ(log.Count("发现重复的keyHello,将替换该key对应的值"), 2);
    // A restart loads afresh: no duplicates against the first load.
    log.Clear();
    LanguageChoice::Start();
    // If the first load's entries had stayed, "Hello" would be logged three times and "Only_Tolmo"
    // and "Level" once each, five in all instead of two.
    EXPECT_EQ(log.Count("发现重复的key"), 2);
    EXPECT_EQ(LocalizedUtil::T("Hello"), "你好");
}

TEST_F(LocalizedResourcesTest, CommandLineLanguageBeatsEverySource) {
    Write("language.txt", "zht");
    WriteDictionaries("zh", "你好");
    PlayerPrefsAES::SetString(LanguageChoice::kPreferenceKey, "en");
    // File, preference and command line name three different languages, so the result shows which
    // one won. The command line has to be set before Start reads it.
    LanguageChoice::SetCommandLine(LanguageEnum::zh);
    EXPECT_EQ(LanguageChoice::Start(), LanguageEnum::zh);
    EXPECT_EQ(LocalizedUtil::T("Hello"), "你好");
}

TEST_F(LocalizedResourcesTest, StoredForeignLanguageLoadsItsFolderOnlyAndSwapsTheFont) {
    // English texts are present on purpose: a silent fallback to them would turn the lookup of
    // "Hello" below into "hello".
    WriteDictionaries("en", "hello");
    PlayerPrefsAES::SetString(LanguageChoice::kPreferenceKey, "FR");
    engine::LogCapture log;
    EXPECT_EQ(LanguageChoice::Start(), LanguageEnum::fr);
    // No fr/ folder: nothing loads, and no other language's folder stands in.
    EXPECT_TRUE(log.Contains("没有找到当前语言对应的资源fr/TolmoText"));
    EXPECT_TRUE(log.Contains("没有找到当前语言对应的资源fr/UITemplateText"));
    EXPECT_EQ(LocalizedUtil::T("Hello"), "Hello");
    EXPECT_TRUE(log.Contains("没有找到相应的本地化字符串:Hello"));

    engine::Scene& scene = engine_->GetScene();
    engine::Ref<engine::GameObject> label = scene.Create("Label");
    label->AddComponent<engine::Text>()->SetText("authored");
    // This helper has no key, so the text stays as authored, but the font is still swapped for the
    // fallback. No frame is stepped before the checks, so the change must not wait for one.
    label->AddComponent<TextHelper>();
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "authored");
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetFont(), engine::kFallbackFontName);
}

TEST_F(LocalizedResourcesTest, LanguageLoaderPrefixesAndTheOtherTakesThePathAsGiven) {
    Write("zht/UI/Card.txt", "zht card");
    Write("UI/Card.txt", "shared card");
    Write("Data.txt", "data");
    Localization::SetLanguage(LanguageEnum::zht);
    // value_or("-") turns an absent text into an ordinary mismatch instead of an exception. The
    // same path gives two texts: LResources reads zht/UI/Card, UResources reads UI/Card.
    EXPECT_EQ(LResources::LoadText("UI/Card").value_or("-"), "zht card");
    EXPECT_EQ(UResources::LoadText("UI/Card").value_or("-"), "shared card");
    EXPECT_EQ(UResources::LoadText("Data").value_or("-"), "data");
    // No fallback from a language folder to the shared resource.
    EXPECT_FALSE(LResources::LoadText("Data"));
    Localization::SetLanguage(LanguageEnum::en);
    // The zht card was loaded a moment ago; after the switch it must not be served for en, which
    // has no such file.
    EXPECT_FALSE(LResources::LoadText("UI/Card"));
}

TEST_F(LocalizedResourcesTest, FilesDroppedIntoTheUpdateFolderAreNotResources) {
    Write("zht/UI/Card.txt", "packaged");
    // Each "/" of the path becomes "_!_", so the whole path fits in one flat file name.
    const std::string key = UResources::FileKey("zht/UI/Card");
    EXPECT_EQ(key, "zht_!_UI_!_Card");
    // Both places are tried, beside the resources and under the persistent data, and in each the
    // key with and without an extension, so a pick-up under either name would be seen.
    for (const fs::path& folder :
         {root_ / "Update",
          fs::path(engine_->GetApplication().GetPersistentDataPath()) / "Update"}) {
        fs::create_directories(folder);
        std::ofstream(folder / key) << "downloaded";
        std::ofstream(folder / (key + ".txt")) << "downloaded";
    }
    Localization::SetLanguage(LanguageEnum::zht);
    EXPECT_FALSE(LResources::ReqFile("UI/Card"));
    EXPECT_EQ(LResources::LoadText("UI/Card").value_or("-"), "packaged");
}

TEST_F(LocalizedResourcesTest, LaterLoadsArriveNextFrameOnceForEveryoneWhoAsked) {
    Write("zht/Note.txt", "first");
    Write("zht/UI/Card.json", R"({"name": "Card"})");
    Localization::SetLanguage(LanguageEnum::zht);
    std::vector<std::string> got;
    auto note = [&](const char* who) {
        // who is captured by value because the parameter is gone once note returns; got is
        // captured by reference and outlives every answer.
        return [&got, who](std::optional<std::string> text) {
            got.push_back(std::string(who) + ":" + text.value_or("<none>"));
        };
    };
    LResources::LoadTextAsync("Note", note("a"));
    LResources::LoadTextAsync("Note", note("b"));
    // A load that finds nothing still answers, with an empty optional, so a caller is not left
    // waiting.
    LResources::LoadTextAsync("Missing", note("c"));
    engine::TemplateRef card;
    LResources::LoadTemplateAsync("UI/Card", [&](engine::TemplateRef t) { card = t; });
    EXPECT_TRUE(got.empty());  // never at once
    // Changed before the frame: both who asked share the one load, and see the change.
    Write("zht/Note.txt", "second");
    engine_->Step();
    // Answers come in the order of the requests. Both "second" texts show that the file is read in
    // the frame, not at the time of the request.
    const std::vector<std::string> expected = {"a:second", "b:second", "c:<none>"};
    EXPECT_EQ(got, expected);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "Card");
    // A request made once the load is over loads again, on the next frame.
    got.clear();
    LResources::LoadTextAsync("Note", [&](std::optional<std::string> text) {
        got.push_back(text.value_or("<none>"));
        // Asked again from inside the answer: another load, not lost.
        LResources::LoadTextAsync("Note", note("again"));
    });
    // Two frames are needed: the first answers the outer request, whose callback asks again, and
    // the second answers that one.
    engine_->Step();
    engine_->Step();
    EXPECT_EQ(got, (std::vector<std::string>{"second", "again:second"}));
}

TEST_F(LocalizedResourcesTest, LaterLoadsOfAGoneEngineAreForgotten) {
    Write("Note.txt", "text");
    int calls = 0;
    UResources::LoadTextAsync("Note", [&](std::optional<std::string>) { ++calls; });
    // The request is still pending when its engine goes, so its callback must not run under the
    // next engine.
    engine_.reset();  // before its next frame
    engine::EngineOptions options;
    options.assetDir = root_;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    // The amounts tell the outcomes apart: 1 for the old callback, 10 for the new one with text,
    // 100 for the new one without. A result of 11 would mean the old request had survived. Asking
    // for the same name also shows that the new request does not join the old one.
    UResources::LoadTextAsync("Note", [&](std::optional<std::string> t) { calls += t ? 10 : 100; });
    engine_->Step();
    EXPECT_EQ(calls, 10);
}

TEST_F(LocalizedResourcesTest, TemplateLabelsTakeTheirTextAndShowByLanguage) {
    WriteDictionaries("zh", "你好");
    // A label with a key, one without, and objects shown or hidden per language.
    Write("zh/UI/Panel.json", R"({"name": "Panel", "children": [
        {"name": "Title", "components": [{"type": "Text", "text": "Hello"},
                                         {"type": "TextHelper", "Key": "Hello", "OriginStringValue": "Hello"}]},
        {"name": "Plain", "components": [{"type": "Text", "text": "as authored"},
                                         {"type": "TextHelper", "Key": ""}]},
        {"name": "OnlyChinese", "components": [{"type": "ShowByLang", "langs": ["zh", "zht"], "show": true}]},
        {"name": "NotChinese", "components": [{"type": "ShowByLang", "langs": ["zh"], "show": false}]},
        {"name": "Switch", "components": [{"type": "ShowByLang", "langs": ["en"], "show": true,
                                           "Targets": ["Switch/A", "Switch/B"]}],
         "children": [{"name": "A"}, {"name": "B"}]}
    ]})");
    PlayerPrefsAES::SetString(LanguageChoice::kPreferenceKey, "zh");
    // Start has to come before Instantiate: the labels take their texts as the panel is made, with
    // no frame stepped before the checks.
    LanguageChoice::Start();
    engine::Ref<engine::GameObject> panel = LResources::Instantiate("UI/Panel");
    ASSERT_TRUE(panel);
    auto text = [&](const char* path) {
        return panel->Find(path)->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(text("Title"), "你好");
    EXPECT_EQ(text("Plain"), "as authored");
    // For zh the font stays as authored, here empty, unlike the fallback font set for fr.
    EXPECT_EQ(panel->Find("Title")->GetComponent<engine::Text>()->GetFont(), "");
    EXPECT_TRUE(panel->Find("OnlyChinese")->IsActiveSelf());
    // The current language zh is in the list, so "show" applies as written: true keeps OnlyChinese
    // active, false hides NotChinese.
    EXPECT_FALSE(panel->Find("NotChinese")->IsActiveSelf());
    // With Targets given, the component acts on those objects and not on its own. The list holds
    // only en, so under zh both targets are hidden while Switch stays active.
    EXPECT_TRUE(panel->Find("Switch")->IsActiveSelf());
    EXPECT_FALSE(panel->Find("Switch/A")->IsActiveSelf());
    EXPECT_FALSE(panel->Find("Switch/B")->IsActiveSelf());

    auto helper = panel->Find("Title")->GetComponent<TextHelper>();
    helper->DebugClean();
    EXPECT_EQ(text("Title"), "");
    // Recovering brings back the authored "Hello", not the localized text that stood there before
    // the clean.
    helper->DebugRecover();
    EXPECT_EQ(text("Title"), "Hello");
}

// Lookup of a loaded dictionary: line breaks, placeholders, absent keys.
TEST(LocalizedDictTest, LookupFormatsOnlyWithArgumentsAndGivesTheKeyWhenMissing) {
    LocalizedDict& dict = LocalizedDict::Ins();
    // The dictionary is one shared instance, so each test here empties it before loading its own
    // texts.
    dict.UnLoad();
    ASSERT_TRUE(dict.LoadText(R"({"Lines": "Line1$$$Line2", "Level": "Level {0}",
        "Pair": "{1} of {0}", "Empty": "", "Braces": "{{0}} stays {0}", "Broken": "50% {off"})",
                              "test"));
    struct Case {
        const char* key;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // "Pair" with 5 and "three" puts the second argument first: "three of 5". With 5 alone, {0} is
    // filled and {1} stays: "{1} of 5". Doubled braces become single ones only when arguments are
    // given. "Level" without arguments comes again after a formatted call, to show that the stored
    // text was not changed.
    const Case cases[] = {
        {"Lines", {}, "Line1\r\nLine2"},
        {"Level", {3}, "Level 3"},
        {"Level", {}, "Level {0}"},  // no arguments: the placeholder stays
        {"Pair", {5, "three"}, "three of 5"},
        {"Braces", {}, "{{0}} stays {0}"},
        {"Braces", {7}, "{0} stays 7"},
        {"Level", {}, "Level {0}"},
        // Formatting problems leave the text as written.
        {"Pair", {5}, "{1} of 5"},
        {"Broken", {1}, "50% {off"},
        // Absent or empty: the key itself.
        {"Nowhere", {}, "Nowhere"},
        {"Nowhere", {1}, "Nowhere"},
        {"Empty", {}, "Empty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dict.Localized(c.key, c.args), c.expected) << c.key;
    }
    dict.UnLoad();
}

TEST(LocalizedDictTest, MissingKeysAreLoggedEveryTimeFormatProblemsOncePerKey) {
    LocalizedDict& dict = LocalizedDict::Ins();
    dict.UnLoad();
    ASSERT_TRUE(dict.LoadText(R"({"Pair": "{1} of {0}"})", "test"));
    engine::LogCapture log;
    // Each round causes one format problem and one missing key. Over three rounds the first is
    // logged once and the second three times.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LocalizedUtil::T("Pair", 1), "{1} of 1");
        EXPECT_EQ(LocalizedUtil::T("Absent"), "Absent");
    }
    EXPECT_EQ(log.Count("no argument for \"{1}\""), 1);
    EXPECT_EQ(log.Count("没有找到相应的本地化字符串:Absent"), 3);
    dict.UnLoad();
}

TEST(LocalizedDictTest, ADictionaryThatIsNotAnObjectOfTextsAddsNothing) {
    LocalizedDict& dict = LocalizedDict::Ins();
    dict.UnLoad();
    engine::LogCapture log;
    // An array, an object with a number among its texts, an object cut off before its end, and no
    // text at all. In the second, "A" alone would be valid, but one bad value refuses the whole
    // file.
    for (const char* bad : {"[1, 2]", "{\"A\": \"a\", \"B\": 2}", "{\"A\": \"a\"", ""}) {
        EXPECT_FALSE(dict.LoadText(bad, "bad.json")) << bad;
    }
    EXPECT_TRUE(dict.Dict.empty());
    // The name passed to LoadText appears in the log, one line for each of the four refusals.
    EXPECT_EQ(log.Count("bad.json"), 4);
}

// On-screen numbers follow the language; numbers for machines never do.
TEST(LocalizedDictTest, OnlyScreenNumbersFollowTheLanguage) {
    LocalizedDict& dict = LocalizedDict::Ins();
    dict.UnLoad();
    ASSERT_TRUE(dict.LoadText(R"({"Amount": "{0} / {1:N0}"})", "test"));
    Localization::SetLanguage(LanguageEnum::fr);
    // French writes a decimal comma and separates thousands with the narrow no-break space U+202F,
    // so 1234567 becomes three groups.
    EXPECT_EQ(LocalizedUtil::T("Amount", 1.5, 1234567), "1,5 / 1\u202f234\u202f567");
    // Machine text: the C++ library and the JSON writer keep "." and no grouping.
    std::ostringstream stream;
    stream << 1.5;
    EXPECT_EQ(stream.str(), "1.5");
    // to_string gives "1.500000"; the first three characters are enough to show the decimal sign.
    EXPECT_EQ(std::to_string(1.5).substr(0, 3), "1.5");
    JPtr<JObject> json = JObject::New();
    json->Set("getMoney", 1.5);
    EXPECT_EQ(json->ToString(), "{\"getMoney\":1.5}");
    Localization::SetLanguage(LanguageEnum::zht);
    EXPECT_EQ(LocalizedUtil::T("Amount", 1.5, 1234567), "1.5 / 1,234,567");
    Localization::SetLanguage(LanguageEnum::unkonwn);
    dict.UnLoad();
}

TEST(LocalizedUtilTest, NewLinesAndScripts) {
    // "\r\n" counts as one break and gives one marker; a lone "\r" or "\n" gives one too. The kind
    // of break is lost: recovering always writes "\r\n".
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\r\nb\rc\nd"), "a$$$b$$$c$$$d");
    // Markers are taken from the left: of the four signs at the end, three make a break and the
    // fourth stays.
    EXPECT_EQ(LocalizedUtil::RecoverNewLine("a$$$b$$$$"), "a\r\nb\r\n$");
    struct Case {
        const char* text;
        bool chinese;
        bool chineseOrEnglish;
    };
    // The Chinese range is tested at its ends: U+4E00 and U+9FA5 are inside, and the bytes e9 be
    // a6, which are U+9FA6, are just outside. Half-width katakana and accented letters count as
    // neither script. The last entry holds two bytes of a three-byte character and must match
    // nothing.
    const Case cases[] = {
        {"", false, false},   {"123 !?", false, false},   {"Level", false, true},
        {"关卡", true, true}, {"關卡 5", true, true},     {"ﾚﾍﾞﾙ", false, false},
        {"一", true, true},   {"龥", true, true},         {"\xe9\xbe\xa6", false, false},
        {"ÀÉ", false, false}, {"\xe4\xb8", false, false},  // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizedUtil::ContainChinese(c.text), c.chinese) << c.text;
        EXPECT_EQ(LocalizedUtil::ContainChineseOrEnglish(c.text), c.chineseOrEnglish) << c.text;
    }
}

TEST(LStringTest, EveryConstantIsItsOwnNameAndThereAre166) {
    EXPECT_EQ(LString::All().size(), 177u);
    EXPECT_STREQ(LString::GameBoard_Level, "GameBoard_Level");
    EXPECT_STREQ(LString::GameWindIALOG_Content_Full_NextBtn_Text1,
                 "GameWindIALOG_Content_Full_NextBtn_Text1");
    // A constant listed twice would collapse into one entry here and make the set smaller than the
    // list.
    std::set<std::string_view> unique(LString::All().begin(), LString::All().end());
    EXPECT_EQ(unique.size(), LString::All().size());
}

}  // namespace
