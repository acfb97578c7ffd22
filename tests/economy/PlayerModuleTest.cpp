/*
 * Checks the player module inside a started host. A purchase must move coins and stock together,
 * both read back through the game module, or leave both untouched. The VIP flag is followed from
 * one run through the preference store into the next.
 */
#include "economy/PlayerModule.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/EconomyFixture.h"
#include "economy/GameModule.h"
#include "framework/security/PlayerPrefsAES.h"

using economy_test::EconomyHost;
using game::PlayerModule;
using game::PropItemType;

namespace {

using PlayerModuleTest = EconomyHost;

}  // namespace

TEST_F(PlayerModuleTest, BuyingPropsSpendsCoinsOnlyWhenTheyCoverThePrice) {
    Start();
    struct Case {
        PropItemType type;
        int num;
        int gold;
        bool bought;
        int goldAfter;
        int stockAdded;
    };
    // The rows imply unit prices of 50 for Revoke, 80 for Trans, 120 for Magic and 150 for Bottle.
    // So 239 coins miss two Magic by one, and 300 less 3 x 80 leaves 60.
    const Case cases[] = {
        {PropItemType::Prop_Magic, 2, 239, false, 239, 0},
        {PropItemType::Prop_Magic, 2, 240, true, 0, 2},
        {PropItemType::Prop_Revoke, 1, 50, true, 0, 1},
        {PropItemType::Prop_Trans, 3, 300, true, 60, 3},
        {PropItemType::Prop_Bottle, 1, 149, false, 149, 0},
        {PropItemType::Prop_Bottle, 2, 1000, true, 700, 2},
        // 30 million shuffles cost 2.4 billion coins, more than an int holds.
        {PropItemType::Prop_Trans, 30000000, 1000, false, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.num) +
                     " with " + std::to_string(c.gold));
        Game().SetPlayerGold(c.gold);
        // Read afresh for each row, because the rows share one host and earlier purchases stay in
        // stock.
        const int stock = Game().PropNum(c.type);
        EXPECT_EQ(Player().BuyProp(c.type, c.num), c.bought);
        EXPECT_EQ(Game().PlayerGold(), c.goldAfter);
        EXPECT_EQ(Game().PropNum(c.type), stock + c.stockAdded);
    }
}

TEST_F(PlayerModuleTest, VipFlagIsKeptEncryptedAcrossRuns) {
    Start();
    EXPECT_FALSE(Player().IsVip());
    Player().SetIsVip(true);
    Stop();
    engine::PreferenceStore& prefs = StoredPrefs();
    EXPECT_FALSE(prefs.HasKey("IsVip"));
    EXPECT_EQ(yondo::PlayerPrefsAES::GetString("IsVip"), "True");
    engine::PlayerPrefs::Bind(nullptr);
    Start();
    EXPECT_TRUE(Player().IsVip());
}
