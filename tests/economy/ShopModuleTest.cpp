/*
 * Checks the shop module at two levels. Most tests build a bare module from a table text and a
 * save text, then compare lock flags, prices and the selected id of each style kind. The last test
 * runs it inside the real host, where unlocks are written to disk, read back by a second run and
 * turned into the game module's lists of locked styles. Style ids count from 1 while list
 * positions count from 0, and a lock flag of true means the style can't be selected yet.
 */
#include "economy/ShopModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/EconomyFixture.h"
#include "economy/GameModule.h"
#include "framework/json/Json.h"
#include "framework/tables/JsonLiteDB.h"

using economy_test::EconomyHost;
using economy_test::JPtr;
using game::ShopModule;
using game::UnlockType;

namespace {

// Three ball styles, two tube styles, four wallpapers of which the last is VIP.
constexpr const char* kTables =
    "{\"BallStyle_ID\":{\"Columes\":[\"ID\",\"Name\",\"Price\"],"
    "\"Values\":[[1,\"Glossy\",0],[2,\"Matte\",300],[3,\"Gem\",600]]},"
    "\"BuretStyle_ID\":{\"Columes\":[\"ID\",\"Name\",\"Price\"],"
    "\"Values\":[[1,\"Glass\",0],[2,\"Frost\",300]]},"
    "\"WallPaperStyle_ID\":{\"Columes\":[\"ID\",\"Name\",\"Price\",\"IsVip\"],"
    "\"Values\":[[1,\"Sky\",0,false],[2,\"Mint\",300,false],[3,\"Sunset\",500,false],"
    "[4,\"Galaxy\",2000,true]]}}";

// A module started on `tables` and the save document `save`.
std::unique_ptr<ShopModule> Started(const char* save, const char* tables = kTables) {
    // The tables are a local that ends when this helper returns, so later queries on the module
    // must work from what Init took over.
    yondo::JsonLiteDB db;
    db.Load(std::string_view(tables));
    auto shop = std::make_unique<ShopModule>();
    bool called = false;
    // The lambda holds a reference to a local, so Init has to call it before returning; the check
    // that follows enforces this.
    shop->Init(db, yondo::JObject::Parse(save), [&called] { called = true; });
    EXPECT_TRUE(called);
    return shop;
}

// Flattens a style list into its lock flags in catalogue order, so that a whole list is compared
// at once. Works for each info type that has an IsLock member.
template <class Info>
std::vector<bool> Locks(const std::vector<Info>& list) {
    std::vector<bool> locks;
    for (const Info& info : list) locks.push_back(info.IsLock);
    return locks;
}

// The expected selected id per kind, in the same order as the three numbers of CurrentStyleInfo in
// the save.
struct Selection {
    int ball, buret, wallpaper;
};

}  // namespace

TEST(ShopModuleTest, StartReadsTheSaveOverTheCatalogue) {
    struct Case {
        const char* what;
        const char* save;
        std::vector<bool> balls, burets, wallpapers;
        Selection selected;
    };
    // The flags without any stored state: the first style of a kind is open and the others are
    // locked.
    const std::vector<bool> fresh3{false, true, true}, fresh2{false, true},
        fresh4{false, true, true, true};
    // Each part of the save falls back on its own. With CurrentStyleInfo [3], the ball style
    // becomes 3 while the two missing entries read as 1. With [0,9,"x"], all three entries are
    // unusable, so each kind selects style 1. Likewise a BuretStyleInfo that is no array leaves
    // the tube flags as on a fresh start, whatever the ball flags hold.
    const Case cases[] = {
        {"fresh installation", "{}", fresh3, fresh2, fresh4, {1, 1, 1}},
        {"no shop member", "{\"ModGame\":{}}", fresh3, fresh2, fresh4, {1, 1, 1}},
        {"shop member not an object", "{\"modShop\":7}", fresh3, fresh2, fresh4, {1, 1, 1}},
        {"a full save",
         "{\"modShop\":{\"BallStyleInfo\":[false,false,true],\"BuretStyleInfo\":[false,false],"
         "\"WallPapaerStyleInfo\":[false,true,false,true],\"CurrentStyleInfo\":[2,2,3]}}",
         {false, false, true},
         {false, false},
         {false, true, false, true},
         {2, 2, 3}},
        // Written before two wallpapers were added: they start locked.
        {"fewer wallpapers stored",
         "{\"modShop\":{\"WallPapaerStyleInfo\":[false,false],\"CurrentStyleInfo\":[1,1,2]}}",
         fresh3,
         fresh2,
         {false, false, true, true},
         {1, 1, 2}},
        // Rows taken out since: their flags are ignored.
        {"more balls stored",
         "{\"modShop\":{\"BallStyleInfo\":[false,false,false,false,false]}}",
         {false, false, false},
         fresh2,
         fresh4,
         {1, 1, 1}},
        {"ids out of range or not numbers",
         "{\"modShop\":{\"CurrentStyleInfo\":[0,9,\"x\"]}}",
         fresh3,
         fresh2,
         fresh4,
         {1, 1, 1}},
        {"selection too short",
         "{\"modShop\":{\"CurrentStyleInfo\":[3]}}",
         fresh3,
         fresh2,
         fresh4,
         {3, 1, 1}},
        // The free style stays free whatever the save says.
        {"first style stored locked",
         "{\"modShop\":{\"BallStyleInfo\":[true,true,true],\"BuretStyleInfo\":true}}",
         fresh3,
         fresh2,
         fresh4,
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new module for each row, so no unlock or selection carries over from the previous
        // save.
        auto owned = Started(c.save);
        ShopModule& shop = *owned;
        EXPECT_EQ(Locks(shop.listBallStyleInfos), c.balls);
        EXPECT_EQ(Locks(shop.listBuretStyleInfos), c.burets);
        EXPECT_EQ(Locks(shop.listWallPaperStyleInfos), c.wallpapers);
        EXPECT_EQ(shop.CurrentId(UnlockType::Ball), c.selected.ball);
        EXPECT_EQ(shop.CurrentId(UnlockType::Burst), c.selected.buret);
        EXPECT_EQ(shop.CurrentId(UnlockType::WallPaper), c.selected.wallpaper);
    }
}

TEST(ShopModuleTest, CatalogueRowsKeepTheirFieldsAndOrder) {
    auto owned = Started("{}");
    ShopModule& shop = *owned;
    // Fatal on failure, because the next line indexes the fourth element.
    ASSERT_EQ(shop.listWallPaperStyleInfos.size(), 4u);
    const game::WallPaperStyleInfo& galaxy = shop.listWallPaperStyleInfos[3];
    EXPECT_EQ(galaxy.ID, 4);
    EXPECT_EQ(galaxy.Name, "Galaxy");
    EXPECT_EQ(galaxy.Price, 2000);
    EXPECT_TRUE(galaxy.IsVip);
    EXPECT_EQ(shop.Price(UnlockType::Ball, 3), 600);
    // Unknown styles cost nothing and are never unlocked.
    EXPECT_EQ(shop.Price(UnlockType::Ball, 4), 0);
    // Ids begin at 1, so 0 names no style. The next check passes a kind that has no style list.
    // Both answer locked instead of failing.
    EXPECT_TRUE(shop.IsLocked(UnlockType::Burst, 0));
    EXPECT_TRUE(shop.IsLocked(UnlockType::Coin, 1));
    // Purchases off: the VIP wallpaper is not listed.
    EXPECT_EQ(shop.WallPaperPositions(false), (std::vector<int>{0, 1, 2}));
    // These are positions, not ids: the VIP wallpaper with ID 4 sits at position 3.
    EXPECT_EQ(shop.WallPaperPositions(true), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ShopModuleTest, BadRowsAreReadAsWellAsTheyCanBe) {
    // A negative price, an ID that is not its position, a missing table.
    auto owned = Started("{}",
                         "{\"BallStyle_ID\":{\"Columes\":[\"ID\",\"Name\",\"Price\"],"
                         "\"Values\":[[1,\"A\",0],[5,\"B\",-300],[3,\"C\"]]}}");
    ShopModule& shop = *owned;
    ASSERT_EQ(shop.listBallStyleInfos.size(), 3u);
    // The row says 5, but the module renumbers it by its place, second in the list. This keeps id
    // and position one apart, which lookups by id can rely on.
    EXPECT_EQ(shop.listBallStyleInfos[1].ID, 2);
    // The stored -300 is raised to 0, so buying the style could never add coins. The third row has
    // no price at all and also reads 0.
    EXPECT_EQ(shop.listBallStyleInfos[1].Price, 0);
    EXPECT_EQ(shop.listBallStyleInfos[2].Price, 0);
    EXPECT_TRUE(shop.listBuretStyleInfos.empty());
    // Without a catalogue the board still draws style 1, and nothing can be chosen.
    EXPECT_EQ(shop.currentBuretStyleInfo(), nullptr);
    EXPECT_EQ(shop.CurrentId(UnlockType::Burst), 1);
    EXPECT_FALSE(shop.Select(UnlockType::Burst, 1));
    // A refused unlock is reported through the type Coin instead of the requested kind.
    EXPECT_EQ(shop.UnLock(UnlockType::WallPaper, 1).type, UnlockType::Coin);
}

// Walks one ball style from locked to selected, then checks that refused calls leave the selection
// alone.
TEST(ShopModuleTest, SelectingNeedsAnUnlockedStyleAndUnlockingSelects) {
    auto owned = Started("{}");
    ShopModule& shop = *owned;
    EXPECT_FALSE(shop.Select(UnlockType::Ball, 2));
    EXPECT_EQ(shop.CurrentId(UnlockType::Ball), 1);

    // A successful unlock does two things: it clears the lock and makes the style the current one.
    // The returned item repeats the kind and the id.
    const game::UnLokcItem item = shop.UnLock(UnlockType::Ball, 2);
    EXPECT_EQ(item.type, UnlockType::Ball);
    EXPECT_EQ(item.number, 2);
    EXPECT_FALSE(shop.IsLocked(UnlockType::Ball, 2));
    EXPECT_EQ(shop.CurrentId(UnlockType::Ball), 2);
    // The other kinds are untouched.
    EXPECT_EQ(shop.LockedIds(UnlockType::Burst), (std::vector<int>{2}));
    EXPECT_EQ(shop.LockedIds(UnlockType::Ball), (std::vector<int>{3}));

    EXPECT_TRUE(shop.Select(UnlockType::Ball, 1));
    EXPECT_EQ(shop.CurrentId(UnlockType::Ball), 1);
    EXPECT_FALSE(shop.Select(UnlockType::Ball, 4));
    // There are three ball styles, so id 4 can't be unlocked. The item carries number 0, and the
    // selection stays at 1, as the next line checks.
    EXPECT_EQ(shop.UnLock(UnlockType::Ball, 4).number, 0);
    EXPECT_EQ(shop.CurrentId(UnlockType::Ball), 1);
}

// The real host: the member goes to disk with the rest and comes back.
namespace {

// Host fixture whose data file holds the style tables of this test together with a one-level Level
// table.
class ShopHost : public EconomyHost {
protected:
    void SetUp() override {
        EconomyHost::SetUp();
        std::string data(kTables);
        // Position 1 is just behind the opening brace, so the Level table becomes the first
        // member; its text ends in a comma to join the tables that follow.
        data.insert(1,
                    "\"Level\":{\"Columes\":[\"ID\",\"Level\",\"BottleCount\",\"Row\",\"Column\","
                    "\"LevelInfo\"],\"Values\":[[1,1,3,1,3,\"[[1,1,1,2],[2,2,2,1]]\"]]},");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test calls Start().
        std::ofstream(root_ / "res/Data.json") << data;
    }
    ShopModule& Shop() { return *host_->GetModule<ShopModule>(); }
};

}  // namespace

// Each unlock also selects, so these two calls set both the flags and the selection that the saved
// text must show.
TEST_F(ShopHost, ChoicesSurviveARestartAndFeedTheLockedLists) {
    Start();
    Shop().UnLock(UnlockType::WallPaper, 3);
    Shop().UnLock(UnlockType::Burst, 2);
    host_->SaveData();
    Stop();

    JPtr<yondo::JObject> saved = SavedDocument();
    ASSERT_TRUE(saved);
    JPtr<yondo::JObject> mod = (*saved)["modShop"]->OptObject();
    EXPECT_EQ(mod->Keys(), (std::vector<std::string>{"BallStyleInfo", "BuretStyleInfo",
                                                     "WallPapaerStyleInfo", "CurrentStyleInfo"}));
    // In the flags true means locked: wallpaper 3 is open, 2 and 4 are not. The selection [1,2,3]
    // is ball 1, never changed, then tube 2 and wallpaper 3.
    EXPECT_EQ(mod->ToString(),
              "{\"BallStyleInfo\":[false,true,true],\"BuretStyleInfo\":[false,false],"
              "\"WallPapaerStyleInfo\":[false,true,false,true],\"CurrentStyleInfo\":[1,2,3]}");

    Start();
    EXPECT_EQ(Shop().CurrentId(UnlockType::WallPaper), 3);
    EXPECT_EQ(Shop().CurrentId(UnlockType::Burst), 2);
    // Start-up fills the locked-style lists; a rebuild gives the same.
    game::GameModule& game = Game();
    EXPECT_EQ(game.listwallpaperdonthaveInfos, (std::vector<int>{2, 4}));
    // The rebuild has to replace the lists, not append to them; otherwise the wallpapers would
    // read 2, 4, 2, 4.
    game.RefreshPaperlockList();
    EXPECT_EQ(game.listBallDontHaveInfos, (std::vector<int>{2, 3}));
    EXPECT_TRUE(game.listBuretDontHaveInfos.empty());
    EXPECT_EQ(game.listwallpaperdonthaveInfos, (std::vector<int>{2, 4}));
}
