/*
 * Checks how the level module builds its catalogue from a table, merges progress from the save
 * document with the encrypted preferences, and runs the countdown and star rating. Tests that need
 * a catalogue pass a small data document through Start and then look at the module's maps, its
 * JSON output or the captured log. Each test gets a fresh preference store, but the cases looped
 * over inside one test share it, so a value written by one case is still there for the next.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/json/Json.h"
#include "framework/security/AESKey.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/tables/JsonLiteDB.h"
#include "puzzle/LevelModule.h"

using namespace game;
using yondo::JObject;

namespace {

// A data document whose "Level" table holds the given rows.
std::string LevelDoc(const std::string& rows) {
    // Rows must give their cells in this column order. LevelInfo is itself JSON held in a string,
    // so quotes inside it need escaping.
    return R"({"Level":{"Columes":["ID","Level","BottleCount","Row","Column","LevelInfo"],"Values":[)" +
           rows + "]}}";
}

// Every colour here occurs four times, which the load check requires. Row 2 lists three bottles
// for a BottleCount of 3, so none is left over; row 3 lists two of 4 and so has two empty ones.
const std::string kThreeLevels = R"([1,1,2,1,2,"[[1],[1,1,1]]"],)"
                                 R"([2,2,3,1,3,"[[1,5],[1,1,1],[5,5,5]]"],)"
                                 R"([3,3,4,1,4,"[[2,1,1,1],[2,2,2,1]]"])";

// An in-memory preference store and a known key for each test.
class LevelModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store must be bound before a module starts, because the module reads and writes its
        // progress through PlayerPrefs.
        store_ = engine::PreferenceStore::CreateInMemory();
        engine::PlayerPrefs::Bind(store_.get());
        ASSERT_TRUE(yondo::AESKey::Load(
            "AESKey", "key=0123456789abcdef0123456789abcdef\niv=fedcba9876543210\n",
            yondo::KeyCipher::AES));
    }
    void TearDown() override {
        // PlayerPrefs was given a plain pointer, so it is unbound before the fixture destroys the
        // store.
        engine::PlayerPrefs::Bind(nullptr);
        yondo::AESKey::Unload("AESKey");
    }

    // Runs Init and Ready as the host would; returns whether Init called back.
    bool Start(LevelModule& module, const std::string& data, const std::string& save = "{}") {
        db_.Load(data);
        bool called = false;
        // The callback writes to a local by reference, so it has to fire before Start returns. The
        // flag is read after Ready, so a call from either step counts.
        module.Init(db_, JObject::Parse(save), [&] { called = true; });
        module.Ready();
        return called;
    }

    std::unique_ptr<engine::PreferenceStore> store_;
    yondo::JsonLiteDB db_;
};

}  // namespace

TEST_F(LevelModuleTest, LoadsLayoutsFromTheTable) {
    LevelModule module;
    ASSERT_TRUE(Start(module, LevelDoc(kThreeLevels)));
    EXPECT_EQ(module.MaxLevel, 3);
    ASSERT_EQ(module.dicLevelDatas.size(), 3u);
    const LevelData* two = module.GetLevelData(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->BottleCount, 3);
    ASSERT_EQ(two->InfoList.size(), 3u);
    EXPECT_EQ(two->InfoList[0].InfoList, (std::vector<int>{1, 5}));
    // BottleCount 3 minus three listed bottles. Level 3 below has 4 minus 2.
    EXPECT_EQ(two->EmptyBottleCount, 0);
    EXPECT_EQ(module.GetLevelData(3)->EmptyBottleCount, 2);
    EXPECT_EQ(module.GetLevelData(4), nullptr);

    auto infos = module.GetLevelInfos();
    ASSERT_EQ(infos.size(), 3u);
    // Level 1 starts at 0 stars; the others hold -1, the state that ToJsonValue leaves out of the
    // save.
    EXPECT_EQ(infos[0]->StarsCount, 0);
    EXPECT_EQ(infos[1]->StarsCount, -1);
    // Compares addresses: the progress entry points at the catalogue's own layout and not at a
    // copy.
    EXPECT_EQ(infos[2]->Data, module.GetLevelData(3));
}

TEST_F(LevelModuleTest, BottleTextsParseAsTheBoardReadsThem) {
    struct Case {
        const char* text;
        std::vector<int> entries;
        int balls;
    };
    // An entry that cannot be read becomes 0 and keeps its place, but is not counted as a ball. So
    // "[[1,x,2]]" gives three entries, Amount 3 and two balls, and "[]" gives one 0, Amount 1 and
    // no ball.
    const Case cases[] = {
        {"[3,1,1,2]", {3, 1, 1, 2}, 4},
        {"[]", {0}, 0},
        {"[0]", {0}, 0},
        {"[[1,x,2]]", {1, 0, 2}, 2},
        {"[7]", {7}, 1},
        // Blanks are the ASCII ones, one sign at most, any 32-bit value.
        {"[+-5]", {0}, 0},
        {"[\n3\r,\v4\f]", {3, 4}, 2},
        {"[1234567890]", {1234567890}, 1},
        {"[-2147483648]", {std::numeric_limits<int>::min()}, 1},
        {"[2147483648]", {0}, 0},
        {"[+7]", {7}, 1},
        {"[- 1]", {0}, 0},
        {"[+]", {0}, 0},
        {"[0000000000000000007]", {7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelInfo info = LevelInfo::Parse(c.text);
        EXPECT_EQ(info.InfoList, c.entries);
        EXPECT_EQ(info.Amount, static_cast<int>(c.entries.size()));
        EXPECT_EQ(info.BallCount(), c.balls);
    }
    // A string element of the array is read by its characters.
    LevelModule module;
    // Once unescaped, the cell holds two strings and an array, which makes three listed bottles.
    // The last is empty but listed, so EmptyBottleCount, which covers unlisted bottles only, stays
    // 0.
    ASSERT_TRUE(Start(module, LevelDoc(R"([1,1,3,1,3,"[\"[1,1]\",[1,1],\"[]\"]"])")));
    ASSERT_NE(module.GetLevelData(1), nullptr);
    EXPECT_EQ(module.GetLevelData(1)->InfoList.size(), 3u);
    EXPECT_EQ(module.GetLevelData(1)->EmptyBottleCount, 0);
}

TEST_F(LevelModuleTest, SaveDocumentRoundTrips) {
    {
        // A first start: only level 1 has stars (0), and the save says so.
        LevelModule module;
        ASSERT_TRUE(Start(module, LevelDoc(kThreeLevels)));
        EXPECT_EQ(module.ToJsonKey(), "ModLevel");
        // The whole text is compared, so key order matters too, and levels 2 and 3 must be absent
        // because they are still at -1.
        EXPECT_EQ(module.ToJsonValue()->ToString(),
                  R"({"LevelInfo":{"1":{"Stars":0}},"UnlockMaxLevel":1})");
        EXPECT_EQ(module.NowLevel(), 1);
    }
    {
        // The save is authoritative: level 3 is played whatever the preference held.
        yondo::PlayerPrefsAES::SetInt("GameModule.NowLevel", 1);
        LevelModule module;
        // "x" is not a level number and 9 is not in the catalogue, so both entries are ignored and
        // do not return in the next save. Level 2 has an entry without Stars, which reads as 0 and
        // is written out as 0.
        ASSERT_TRUE(Start(
            module, LevelDoc(kThreeLevels),
            R"({"ModLevel":{"LevelInfo":{"1":{"Stars":3},"2":{},"x":{"Stars":2},"9":{"Stars":1}},"UnlockMaxLevel":3}})"));
        EXPECT_EQ(module.UnlockedLevel(), 3);
        EXPECT_EQ(module.NowLevel(), 3);
        EXPECT_EQ(module.dicLevelInfo.at(1).StarsCount, 3);
        EXPECT_EQ(module.dicLevelInfo.at(2).StarsCount, 0);
        EXPECT_EQ(module.dicLevelInfo.at(3).StarsCount, -1);
        EXPECT_EQ(module.ToJsonValue()->ToString(),
                  R"({"LevelInfo":{"1":{"Stars":3},"2":{"Stars":0}},"UnlockMaxLevel":3})");
    }
}

TEST_F(LevelModuleTest, StarsOutsideTheirRangeReadAsTheNearestState) {
    struct Case {
        int level;
        int saved;
        int read;
    };
    // Stars are held between -1 and 3, except that level 1 cannot go below 0. So -7 reads as -1 on
    // level 2 but as 0 on level 1, and 99 reads as 3.
    const Case cases[] = {
        {1, -1, 0},  // level 1 is open from the start
        {1, -7, 0}, {2, -7, -1}, {2, -1, -1}, {2, 0, 0}, {3, 3, 3}, {3, 99, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + ": " + std::to_string(c.saved));
        const std::string save = R"({"ModLevel":{"LevelInfo":{")" + std::to_string(c.level) +
                                 R"(":{"Stars":)" + std::to_string(c.saved) + "}}}}";
        LevelModule module;
        ASSERT_TRUE(Start(module, LevelDoc(kThreeLevels), save));
        EXPECT_EQ(module.dicLevelInfo.at(c.level).StarsCount, c.read);
        // What is saved next reads back the same.
        std::string saved = module.ToJsonValue()->ToString();
        // A second module loads what the first one saved. Equal texts show that a corrected value
        // is stable and does not shift again on the next start.
        LevelModule again;
        ASSERT_TRUE(Start(again, LevelDoc(kThreeLevels), R"({"ModLevel":)" + saved + "}"));
        EXPECT_EQ(again.ToJsonValue()->ToString(), saved);
    }
}

// The unlocked level may normally be one past the last ID, meaning everything is won. With the
// last ID at 2147483647 that extra one would overflow, so the limit has to stay at the top of the
// range.
TEST_F(LevelModuleTest, LastIdAtTheTopOfTheIntegerRange) {
    LevelModule module;
    ASSERT_TRUE(Start(module, LevelDoc(R"([2147483647,1,2,1,2,"[[1],[1,1,1]]"])"),
                      R"({"ModLevel":{"UnlockMaxLevel":2147483647}})"));
    EXPECT_EQ(module.MaxLevel, std::numeric_limits<int>::max());
    EXPECT_EQ(module.UnlockedLevel(), std::numeric_limits<int>::max());
}

TEST_F(LevelModuleTest, UnlockedLevelFromTheSaveIsClamped) {
    std::string rows;
    for (int id = 1; id <= 10; ++id) {
        if (id > 1) rows += ",";
        rows += "[" + std::to_string(id) + "," + std::to_string(id) + R"(,2,1,2,"[[1],[1,1,1]]"])";
    }
    struct Case {
        const char* save;
        int unlocked;
        int now;
    };
    // Ten levels allow an unlocked level of up to 11, while the level played stops at 10. Order
    // matters here: a save without a usable UnlockMaxLevel falls back on the stored preference,
    // and the -3 case has just left 1 there. Placed after the 5000 case, the last two would read
    // 11.
    const Case cases[] = {
        {R"({"ModLevel":{"UnlockMaxLevel":7}})", 7, 7},
        {R"({"ModLevel":{"UnlockMaxLevel":11}})", 11, 10},  // every level won
        {R"({"ModLevel":{"UnlockMaxLevel":5000}})", 11, 10},
        {R"({"ModLevel":{"UnlockMaxLevel":-3}})", 1, 1},
        {R"({"ModLevel":{}})", 1, 1},
        {R"({"ModLevel":"broken"})", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        LevelModule module;
        ASSERT_TRUE(Start(module, LevelDoc(rows), c.save));
        EXPECT_EQ(module.UnlockedLevel(), c.unlocked);
        EXPECT_EQ(module.NowLevel(), c.now);
    }
}

// A save that says nothing about the unlocked level (both the save and its
// backup unreadable, or written before the level module existed) must not
// reset the progress the encrypted preference still holds.
TEST_F(LevelModuleTest, ASaveWithoutTheUnlockedLevelKeepsThePreference) {
    std::string rows;
    for (int id = 1; id <= 10; ++id) {
        if (id > 1) rows += ",";
        rows += "[" + std::to_string(id) + "," + std::to_string(id) + R"(,2,1,2,"[[1],[1,1,1]]"])";
    }
    struct Case {
        const char* save;
        int stored;    // "GameModule.UnlockedLevel" before start
        int unlocked;  // after start
    };
    // Covers saves where the number is absent, has the wrong kind or sits under a broken module
    // entry; all of them fall back on the preference, which is then held between 1 and 11 for
    // these ten levels.
    const Case cases[] = {
        {"{}", 6, 6},
        {R"({"ModGame":{}})", 6, 6},
        {R"({"ModLevel":{}})", 6, 6},
        {R"({"ModLevel":"broken"})", 6, 6},
        {R"({"ModLevel":{"UnlockMaxLevel":"x"}})", 6, 6},
        {"{}", 11, 11},   // every level won
        {"{}", 900, 11},  // past this catalogue
        {"{}", -4, 1},
        {R"({"ModLevel":{"UnlockMaxLevel":2}})", 6, 2},  // a save that says is still obeyed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.save) + " over " + std::to_string(c.stored));
        // Set anew for each case, because the module writes its own result back to this
        // preference.
        yondo::PlayerPrefsAES::SetInt("GameModule.UnlockedLevel", c.stored);
        LevelModule module;
        ASSERT_TRUE(Start(module, LevelDoc(rows), c.save));
        EXPECT_EQ(module.UnlockedLevel(), c.unlocked);
        // The corrected value must also reach the preference: a stored 900 becomes 11. The
        // fallback -99 matches no expected value, so a missing entry fails the check.
        EXPECT_EQ(yondo::PlayerPrefsAES::GetInt("GameModule.UnlockedLevel", -99), c.unlocked);
        EXPECT_EQ(module.NowLevel(), std::min(c.unlocked, 10));
    }
}

TEST_F(LevelModuleTest, StarThresholdsAreStrict) {
    LevelModule module;
    // Each limit belongs to the lower rating: more than 70 gives three stars, more than 50 two,
    // more than 20 one. Exactly 70 therefore gives two.
    const std::pair<float, int> cases[] = {
        {90.0f, 3}, {70.01f, 3}, {70.0f, 2}, {50.01f, 2},
        {50.0f, 1}, {20.01f, 1}, {20.0f, 0}, {0.0f, 0},
    };
    for (auto [time, stars] : cases) {
        module.LeftOverTime = time;
        EXPECT_EQ(module.GetStars(), stars) << time;
    }
}

TEST_F(LevelModuleTest, CountdownClampsAndStopsWhileNotStarted) {
    LevelModule module;
    module.LeftOverTime = 10.0f;
    module.IsLevelStart = false;
    module.Update(1.0f);
    EXPECT_EQ(module.LeftOverTime, 10.0f);

    module.IsLevelStart = true;
    module.Update(1.5f);
    EXPECT_FLOAT_EQ(module.LeftOverTime, 8.5f);
    // 8.5 minus 100 would be negative; the countdown stops at 0.
    module.Update(100.0f);
    EXPECT_EQ(module.LeftOverTime, 0.0f);

    // A bonus that overshoots is brought back to the limit by the next running frame.
    module.LeftOverTime = 105.0f;
    // 105 minus 0.01 is still over the limit, so the result is the limit itself, which is why the
    // next check can compare exactly.
    module.Update(0.01f);
    EXPECT_EQ(module.LeftOverTime, LevelModule::LEVEL_TIME);
}

TEST_F(LevelModuleTest, ASecondRowWithAnIdIsLoggedAndLeftOut) {
    LevelModule module;
    engine::LogCapture log;
    ASSERT_TRUE(Start(module, LevelDoc(R"([1,1,2,1,2,"[[1],[1,1,1]]"],[2,2,2,1,2,"[[1],[1,1,1]]"],)"
                                       R"([1,3,2,1,2,"[[2],[2,2,2]]"])")));
    EXPECT_EQ(log.Count("Level table: ID 1 appears twice (rows 1 and 3); row 3 is left out"), 1);
    ASSERT_NE(module.GetLevelData(1), nullptr);
    // The rejected row has Level 3, so a 1 here proves that the later row did not overwrite the
    // first.
    EXPECT_EQ(module.GetLevelData(1)->Level, 1);  // the first row of the ID
    EXPECT_EQ(module.MaxLevel, 2);
    EXPECT_EQ(module.dicLevelInfo.size(), 2u);
}

TEST_F(LevelModuleTest, LayoutsThatBreakTheBoardAreLoggedAndLeftOut) {
    struct Case {
        const char* row;
        const char* why;
    };
    // The rows are built to trip the rule named beside them. In the first, both colours occur four
    // times, so only the bottle's size is wrong; in the last, colour 1 is complete, so only the -2
    // is. In the fourth, both colours are incomplete and the message names colour 1.
    const Case cases[] = {
        {R"([1,1,2,1,2,"[[1,1,1,1,2,2,2,2],[]]"])", "bottle 1 holds 8 balls"},
        {R"([1,1,19,1,2,"[[1,1,1,1]]"])", "BottleCount 19 is over 18"},
        {R"([1,1,1,1,2,"[[1,1],[1,1]]"])", "BottleCount 1 is less than the 2 bottles listed"},
        {R"([1,1,3,1,2,"[[1,1,1],[2,2]]"])", "colour 1 occurs 3 times"},
        {R"([1,1,3,1,2,"[[1,1,1,1],[-2]]"])", "bottle 2 holds colour -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        engine::LogCapture log;
        LevelModule module;
        ASSERT_TRUE(Start(module, LevelDoc(c.row)));
        // A refused row leaves no layout and does not raise MaxLevel, but its progress entry
        // remains, so stars already saved for that level are not lost.
        EXPECT_EQ(module.GetLevelData(1), nullptr);
        EXPECT_EQ(module.MaxLevel, 0);  // nothing to play
        EXPECT_EQ(module.dicLevelInfo.size(), 1u);
        EXPECT_TRUE(log.Contains(std::string("Check Level: 1 ") + c.why + " Error!"));
    }
}

TEST_F(LevelModuleTest, CheckLevelCountsEveryValue) {
    engine::LogCapture log;
    LevelData good;
    good.Level = 4;
    // Colours 1 and 2 occur four times each, which gives ColorCount 2 and a pass.
    good.InfoList = {LevelInfo::Parse("[1,2,1,2]"), LevelInfo::Parse("[2,1,2,1]")};
    EXPECT_TRUE(good.CheckLevel());
    EXPECT_TRUE(log.Contains("Check Level: 4 ColorCount: 2 Good!"));

    LevelData bad = good;
    // The added 0 is a third value that occurs once, so the check fails. Loading a table row with
    // a listed empty bottle still succeeds, so the load does not treat that 0 as a colour.
    bad.InfoList.push_back(LevelInfo::Parse("[]"));  // the listed empty bottle counts a 0
    EXPECT_FALSE(bad.CheckLevel());
    EXPECT_TRUE(log.Contains("Check Level: 4 ColorCount: 3 Error!!!!!!!!!!!!!!!!!!!!!"));
}

TEST_F(LevelModuleTest, MissingCellsTakeDefaultsOrFailNamingTheColumn) {
    // Without "Level", "Row" and "Column" the row still loads: the level is its ID.
    {
        LevelModule module;
        ASSERT_TRUE(Start(module, R"({"Level":{"Columes":["ID","BottleCount","LevelInfo"],)"
                                  R"("Values":[[4,2,"[[1],[1,1,1]]"]]}})"));
        const LevelData* data = module.GetLevelData(4);
        ASSERT_NE(data, nullptr);
        // The table has no Level column, so the value comes from the ID, 4. Row and Column fall
        // back to 0.
        EXPECT_EQ(data->Level, 4);
        EXPECT_EQ(data->Row, 0);
        EXPECT_EQ(data->Column, 0);
        EXPECT_EQ(data->EmptyBottleCount, 0);
    }
    // A required cell that is missing fails the load like one of the wrong kind.
    struct Case {
        const char* doc;
        const char* column;
    };
    // A cell can be missing in two ways: the header lacks the column, as in the first and last
    // cases, or the row is shorter than the header, as in the middle two.
    const Case cases[] = {
        {R"({"Level":{"Columes":["BottleCount","LevelInfo"],"Values":[[2,"[[1],[1,1,1]]"]]}})",
         "ID"},
        {R"({"Level":{"Columes":["ID","BottleCount","LevelInfo"],"Values":[[1]]}})", "BottleCount"},
        {R"({"Level":{"Columes":["ID","BottleCount","LevelInfo"],"Values":[[1,2]]}})", "LevelInfo"},
        {R"({"Level":{"Columes":["ID","BottleCount"],"Values":[[1,2]]}})", "LevelInfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        LevelModule module;
        // Start is not used here, because Init is expected to throw and Ready must not run
        // afterwards.
        db_.Load(c.doc);
        try {
            module.Init(db_, JObject::Parse("{}"), [] {});
            ADD_FAILURE() << "a row without " << c.column << " must fail the load";
        } catch (const yondo::JsonException& e) {
            // The name is searched for together with its quotes, so "ID" cannot match by chance
            // inside another word of the message.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.column + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(LevelModuleTest, RefusedLayoutsDoNotCountAsLevelsToReach) {
    engine::LogCapture log;
    LevelModule module;
    // Level 2 breaks the board, and so does the last one.
    ASSERT_TRUE(Start(module,
                      LevelDoc(R"([1,1,2,1,2,"[[1],[1,1,1]]"],)"
                               R"([2,2,1,1,2,"[[1,1],[1,1]]"],)"
                               R"([3,3,2,1,2,"[[2],[2,2,2]]"],)"
                               R"([4,4,19,1,2,"[[1,1,1,1]]"])"),
                      R"({"ModLevel":{"UnlockMaxLevel":2}})"));
    // Row 4 is refused for its 19 bottles, so the last level that can be played is 3, although
    // four rows keep their progress.
    EXPECT_EQ(module.MaxLevel, 3);
    EXPECT_EQ(module.dicLevelInfo.size(), 4u);  // progress of every row is kept
    EXPECT_EQ(module.NowLevel(), 3);            // reached level 2, which cannot be played
    // A refused level leads on to the next playable one, so 2 gives 3. Past the last playable
    // level the search comes back to it, so 4 and 5 give 3 as well.
    const int expected[] = {1, 3, 3, 3, 3};     // PlayableLevel(1 … 5)
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(module.PlayableLevel(level), expected[level - 1]) << level;
    }
}
