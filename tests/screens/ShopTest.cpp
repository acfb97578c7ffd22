// The style shop as a player meets it: the real game started headless on the
// shipped resources, the board drawn in the chosen styles.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>

#include "GameStarted.h"
#include "app/GameModules.h"
#include "app/Scenes.h"
#include "client/AdService.h"
#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/StartupEntry.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "economy/ShopModule.h"
#include "engine/driver/Driver.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "framework/widgets/CommonTip.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/GameBoard.h"
#include "screens/GameRewardDialog.h"
#include "screens/MainBoard.h"
#include "screens/ShopDialog.h"
#include "screens/WallPaper.h"

using engine::GameObject;
using engine::Ref;
using game::GameBoard;
using game::GameManager;
using game::ShopDialog;
using game::StyleItem;
using game::UnlockItemDialog;
using game::UnlockType;

namespace {

// Each TEST_F runs on a fixture of its own, so balances, locks and selections set in one test
// don't reach the next. Within a test the game keeps running, which is why the looping tests put
// the state back at the top of each pass. The helpers reach the game through its singletons and
// modules, and input goes through driver_ followed by a few steps, so checks see the screen after
// the game has reacted.
class Shop : public screens_test::GameStarted {
protected:
    Shop() : GameStarted("tubesort-shop", Until::PlayScreen, Adverts::Videos) {}

    GameManager& Gm() { return *GameManager::Ins(); }
    game::ShopModule& Styles() { return *game::Client::FindModule<game::ShopModule>(); }
    game::LevelModule& Levels() { return *game::Client::FindModule<game::LevelModule>(); }

    std::string SpriteName(const Ref<engine::SpriteRenderer>& r) {
        if (!r) return "<none>";
        const engine::Sprite* s =
            driver_->GetEngine().GetGraphics().GetSprites().Get(r->GetSprite());
        return s ? s->name : "<none>";
    }
    // The distinct pictures the board's balls and tubes show, with the colour
    // number taken out of the ball names ("Style3_Ball").
    std::set<std::string> BoardPictures() {
        // The set folds equal names together: a board drawn in one look gives exactly two entries,
        // one for tubes and one for balls, and a single stray piece adds a third.
        std::set<std::string> names;
        for (const auto& bottle : Gm().bottlesList) {
            names.insert(SpriteName(bottle->GetComponent<engine::SpriteRenderer>()));
        }
        for (const auto& ball : Gm().ballsList) {
            std::string name = SpriteName(ball->GetComponent<engine::SpriteRenderer>());
            names.insert(name.substr(0, name.find("_Ball") + 5));
        }
        return names;
    }

    game::GameModule& Game() { return *game::Client::FindModule<game::GameModule>(); }

    // Opens the shop on a tab (0 balls, 1 tubes, 2 wallpapers).
    ShopDialog& OpenShop(int tab) {
        // The steps let the dialog come up before its toggles are tapped, and let the tab change
        // take effect before the caller looks. The returned reference is good only until the
        // dialog is closed.
        ShopDialog::Show();
        driver_->Step(2);
        ShopDialog& shop = *ShopDialog::Ins();
        // The order here is what gives the tab numbers their meaning. The index is not checked, so
        // it must be 0 to 2.
        Ref<engine::Toggle> toggles[] = {shop.togBALL, shop.togBURET, shop.togWALLPAPER};
        EXPECT_TRUE(driver_->Tap(Ref<GameObject>(&toggles[tab]->GetGameObject())));
        driver_->Step(2);
        return shop;
    }
    // Needs an open shop, as the instance is used without a check. Any kind other than Ball or
    // Burst gets the wallpaper list.
    Ref<engine::ScrollList> List(UnlockType kind) {
        ShopDialog& shop = *ShopDialog::Ins();
        return kind == UnlockType::Ball    ? shop.ballList
               : kind == UnlockType::Burst ? shop.buretList
                                           : shop.wallpaperList;
    }
    // The cell showing list item `index` of a kind's list.
    Ref<StyleItem> Cell(UnlockType kind, int index) {
        // Indexes start at 0 while style ids start at 1, so item 2 is style 3. The result is empty
        // when there is no list or no cell, so callers check it first. Fetch the cell again after
        // a tap that may rebuild the list.
        Ref<engine::ScrollList> list = List(kind);
        Ref<GameObject> cell = list ? list->GetCell(index) : Ref<GameObject>();
        return cell ? cell->GetComponent<StyleItem>() : Ref<StyleItem>();
    }
    template <class C>
    bool Tap(const Ref<C>& control) {
        if (!control) return false;
        const bool ok = driver_->Tap(Ref<GameObject>(&control->GetGameObject()));
        driver_->Step(2);
        return ok;
    }
    // Asks about the whole hierarchy, so an active object under a hidden parent counts as not
    // shown, and so does an empty reference.
    bool Shown(const Ref<GameObject>& o) { return o && o->IsActiveInHierarchy(); }
    template <class C>
    bool Shown(const Ref<C>& c) {
        return c && c->GetGameObject().IsActiveInHierarchy();
    }
    // Gives an empty string unless a tip is on screen right now, so a tip that has already gone
    // does not count.
    std::string LastTip() {
        auto tip = yondo::ui::CommonTip::Ins();
        return tip && tip->Content && tip->GetGameObject().IsActiveInHierarchy()
                   ? tip->Content->GetText()
                   : "";
    }
    void SetSupportIAP(bool on) { game::Client::Ins()->Config->SupportIAP = on; }
};

}  // namespace

TEST_F(Shop, SelectionDrivesTheNextLevelsLook) {
    EXPECT_EQ(BoardPictures(), (std::set<std::string>{"Style1_buret", "Style1_Ball"}));

    // UnLock also selects the style: no Select call follows, yet the next level is drawn with 3, 6
    // and 4.
    Styles().UnLock(UnlockType::Ball, 3);
    Styles().UnLock(UnlockType::Burst, 6);
    Styles().UnLock(UnlockType::WallPaper, 4);
    // The level under way keeps its look until it is set up again.
    EXPECT_EQ(Gm().currentBallID, 1);

    Levels().SetUnlockedLevel(5);
    Levels().SetNowLevel(5);
    GameBoard::Ins()->PlayLevel();
    driver_->Step(2);
    // PlayLevel is where the stored selection is copied into the ids the board draws from.
    EXPECT_EQ(Gm().currentBallID, 3);
    EXPECT_EQ(Gm().currentBuretID, 6);
    EXPECT_EQ(Gm().currentWallpaperID, 4);
    EXPECT_EQ(BoardPictures(), (std::set<std::string>{"Style6_buret", "Style3_Ball"}));

    // A style tried for one attempt ends when the level is played again.
    Gm().currentBallID = 2;
    // Redraws from the current ids alone, so the trial ball 2 appears while the stored choice is
    // still 3. RestartGame reads the stored choice again, which brings Style3 back.
    GameBoard::Ins()->ChangeGameStyle();
    EXPECT_EQ(BoardPictures(), (std::set<std::string>{"Style6_buret", "Style2_Ball"}));
    Gm().RestartGame();
    driver_->Step(2);
    EXPECT_EQ(BoardPictures(), (std::set<std::string>{"Style6_buret", "Style3_Ball"}));
}

TEST_F(Shop, ListsHoldEveryStyleAndTheVipWallpapersOnlyWithPurchases) {
    for (const bool iap : {false, true}) {
        SCOPED_TRACE(iap);
        // Set before the shop opens, because the wallpaper list is expected to differ between the
        // two passes: six items without purchases, eight with them.
        SetSupportIAP(iap);
        OpenShop(2);
        EXPECT_EQ(List(UnlockType::Ball)->GetItemCount(), 6);
        EXPECT_EQ(List(UnlockType::Burst)->GetItemCount(), 6);
        EXPECT_EQ(List(UnlockType::WallPaper)->GetItemCount(), iap ? 8 : 6);
        // Only the open tab's list shows.
        EXPECT_TRUE(Shown(List(UnlockType::WallPaper)));
        EXPECT_FALSE(Shown(List(UnlockType::Ball)));
        // The dialog has to be gone before the next pass, so that OpenShop brings up a new one
        // under the other setting.
        ASSERT_TRUE(Tap(ShopDialog::Ins()->btnBack));
        EXPECT_FALSE(ShopDialog::Ins());
    }
}

TEST_F(Shop, CellsShowLockedOwnedAndSelectedStyles) {
    Styles().UnLock(UnlockType::Burst, 3);
    // Unlocking style 3 selected it, so the choice is put back to 1. That leaves style 3 owned but
    // not in use, the third case below.
    Styles().Select(UnlockType::Burst, 1);
    OpenShop(1);
    // The first three flags exclude each other: a cell shows the unlock button, the in-use mark or
    // the owned mark. Despite its name, unlockInfo is the in-use mark and ImgUnlock the owned one.
    struct Case {
        int index;
        bool unlockButton, inUse, owned, toggleOn, interactable;
    };
    const Case cases[] = {
        {0, false, true, false, true, true},    // free, selected
        {1, true, false, false, false, false},  // locked
        {2, false, false, true, false, true},   // bought, not selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Ref<StyleItem> cell = Cell(UnlockType::Burst, c.index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(Shown(cell->btnUnlock), c.unlockButton);
        EXPECT_EQ(Shown(cell->unlockInfo), c.inUse);
        EXPECT_EQ(Shown(cell->ImgUnlock), c.owned);
        EXPECT_EQ(Shown(cell->current), c.toggleOn);
        EXPECT_EQ(cell->toggle->IsOn(), c.toggleOn);
        EXPECT_EQ(cell->toggle->IsInteractable(), c.interactable);
    }
    EXPECT_EQ(Cell(UnlockType::Burst, 5)->coinNum->GetText(), "1200");

    // Tapping the owned one selects it and the marks move.
    ASSERT_TRUE(Tap(Cell(UnlockType::Burst, 2)->toggle));
    EXPECT_EQ(Styles().CurrentId(UnlockType::Burst), 3);
    // The cells are looked up anew after the tap instead of being kept from before it.
    EXPECT_TRUE(Shown(Cell(UnlockType::Burst, 2)->unlockInfo));
    EXPECT_TRUE(Shown(Cell(UnlockType::Burst, 0)->ImgUnlock));
    // A locked one does not take the selection.
    EXPECT_FALSE(Tap(Cell(UnlockType::Burst, 1)->toggle));
    EXPECT_EQ(Styles().CurrentId(UnlockType::Burst), 3);
}

TEST_F(Shop, UnlockingWithCoins) {
    struct Case {
        const char* what;
        int gold;
        bool bought;
    };
    // Ball style 3 costs 600.
    const Case cases[] = {
        {"exactly the price", 600, true},
        {"more than the price", 2000, true},
        {"one coin short", 599, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A purchase in an earlier pass leaves the style unlocked and selected, so both are undone
        // here, before the shop opens and fills its cells. Entry 2 of the list is style 3.
        Styles().listBallStyleInfos[2].IsLock = true;
        Styles().Select(UnlockType::Ball, 1);
        Game().SetPlayerGold(c.gold);
        ShopDialog& shop = OpenShop(0);
        EXPECT_EQ(shop.goldNumText->GetText(), std::to_string(c.gold));

        Ref<StyleItem> cell = Cell(UnlockType::Ball, 2);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(Shown(cell->btnUnlock)) << cell->number;
        ASSERT_TRUE(Tap(cell->btnUnlock));
        Ref<UnlockItemDialog> dialog = UnlockItemDialog::Ins();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->info->GetText(), "Unlock this ball style?");
        // A price the player can't pay is drawn in red, and the buy button still takes the tap;
        // the refusal comes afterwards as a tip.
        EXPECT_EQ(dialog->coinNum->GetText(), c.bought ? "600" : "<color=red>600</color>");
        ASSERT_TRUE(Tap(dialog->btnBuy));

        if (c.bought) {
            EXPECT_FALSE(UnlockItemDialog::Ins());
            // The new style on the reward card, over the shop.
            Ref<game::GameRewardDialog> card = game::GameRewardDialog::Ins();
            ASSERT_TRUE(card);
            EXPECT_EQ(card->curUnLokcItem.type, UnlockType::Ball);
            EXPECT_EQ(card->curUnLokcItem.number, 3);
            EXPECT_TRUE(Shown(card->ballItem));
            // Puts something in the bar first, so that the 0 checked below can only come from
            // confirming the card.
            Game().SetProGressBarNum(40);
            ASSERT_TRUE(Tap(card->confirmBtn));
            EXPECT_FALSE(game::GameRewardDialog::Ins());
            EXPECT_EQ(Game().ProGressBarNum(), 0);  // the card empties the gift bar
            EXPECT_TRUE(ShopDialog::Ins());
            EXPECT_EQ(Game().PlayerGold(), c.gold - 600);
            EXPECT_EQ(shop.goldNumText->GetText(), std::to_string(c.gold - 600));
            EXPECT_FALSE(Styles().IsLocked(UnlockType::Ball, 3));
            EXPECT_EQ(Styles().CurrentId(UnlockType::Ball), 3);
            EXPECT_TRUE(Shown(Cell(UnlockType::Ball, 2)->unlockInfo));
            // No longer offered for a trial; the tube and wallpaper lists are untouched.
            EXPECT_EQ(Game().listBallDontHaveInfos, (std::vector<int>{2, 4, 5, 6}));
            // Six tube styles less the free first one.
            EXPECT_EQ(Game().listBuretDontHaveInfos.size(), 5u);
        } else {
            // The dialog stays open with the tip, and nothing changes.
            EXPECT_TRUE(UnlockItemDialog::Ins());
            EXPECT_EQ(LastTip(), "Not enough coins");
            EXPECT_EQ(Game().PlayerGold(), c.gold);
            EXPECT_TRUE(Styles().IsLocked(UnlockType::Ball, 3));
            // Back closes only the unlock dialog on top. The shop stays open beneath it, and its
            // own back button ends the pass.
            driver_->PressBack();
            driver_->Step(2);
            EXPECT_FALSE(UnlockItemDialog::Ins());
        }
        ASSERT_TRUE(Tap(shop.btnBack));
    }
}

TEST_F(Shop, VipWallpapersAreForVipPlayersOnly) {
    SetSupportIAP(true);
    for (const bool vip : {false, true}) {
        SCOPED_TRACE(vip);
        game::Client::FindModule<game::PlayerModule>()->SetIsVip(vip);
        // Starts each pass from wallpaper 1, so the check for a player without VIP compares
        // against a known choice.
        Styles().Select(UnlockType::WallPaper, 1);
        OpenShop(2);
        // The VIP wallpaper is the last of the eight items, so the list is scrolled to it and
        // stepped before its cell is fetched and tapped.
        List(UnlockType::WallPaper)->ScrollTo(7);
        driver_->Step(2);
        Ref<StyleItem> galaxy = Cell(UnlockType::WallPaper, 7);
        ASSERT_TRUE(galaxy);
        // Never sold for coins: no price, a VIP mark instead.
        EXPECT_FALSE(Shown(galaxy->btnUnlock));
        EXPECT_TRUE(Shown(galaxy->vipBtn));
        ASSERT_TRUE(Tap(galaxy->vipBtn));
        galaxy = Cell(UnlockType::WallPaper, 7);  // the list was rebuilt
        ASSERT_TRUE(galaxy);
        if (vip) {
            EXPECT_EQ(Styles().CurrentId(UnlockType::WallPaper), 8);
            EXPECT_TRUE(Shown(galaxy->unlockInfo));
            EXPECT_FALSE(Shown(galaxy->vipBtn));
        } else {
            // The VIP offer instead, and the old choice stays.
            EXPECT_EQ(Styles().CurrentId(UnlockType::WallPaper), 1);
            // Compares with the localized text for the key, so the test does not depend on the
            // wording.
            EXPECT_EQ(LastTip(), yondo::LocalizedUtil::T("UI_COMMON_COMING_SOON"));
        }
        ASSERT_TRUE(Tap(ShopDialog::Ins()->btnBack));
    }
}

TEST_F(Shop, ChosenWallpaperIsTheBackdropOfTheNextLevel) {
    Ref<game::WallPaper> backdrop = game::WallPaper::Ins();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->ShownId(), 1);
    Styles().UnLock(UnlockType::WallPaper, 4);
    OpenShop(2);
    ASSERT_TRUE(Tap(ShopDialog::Ins()->btnBack));
    // Restarting the level is enough to take up the unlocked wallpaper; the same backdrop object
    // is kept and only its picture changes.
    Gm().RestartGame();
    driver_->Step(2);
    EXPECT_EQ(Gm().currentWallpaperID, 4);
    EXPECT_EQ(backdrop->ShownId(), 4);
    const engine::Sprite* texture =
        driver_->GetEngine().GetGraphics().GetSprites().Get(backdrop->rawWallPaper->GetTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name, "Style_WallPaper/Style4_WallPaper");
}

TEST_F(Shop, FreeCoinsForAVideoWatchedToTheEnd) {
    Game().SetPlayerGold(100);
    ShopDialog& shop = OpenShop(0);
    EXPECT_GE(videos_->banners, 1);  // the banner shows with the shop
    struct Case {
        bool watched;
        int gold;
    };
    // The balances add up from one case to the next, so the order matters: 100 stays 100 after the
    // unwatched video, then each watched one pays 200, giving 300 and 500.
    const Case cases[] = {{false, 100}, {true, 300}, {true, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        videos_->watched = c.watched;
        ASSERT_TRUE(Tap(shop.btnFreeCoin));
        EXPECT_EQ(Game().PlayerGold(), c.gold);
        EXPECT_EQ(shop.goldNumText->GetText(), std::to_string(c.gold));
    }
    // The unwatched video is recorded as well, hence three entries for two payments.
    EXPECT_EQ(videos_->placements, (std::vector<std::string>{"shop", "shop", "shop"}));
    // The coins the videos paid buy a style: ball style 2 costs 300.
    ASSERT_TRUE(Tap(Cell(UnlockType::Ball, 1)->btnUnlock));
    ASSERT_TRUE(Tap(UnlockItemDialog::Ins()->btnBuy));
    EXPECT_EQ(Styles().CurrentId(UnlockType::Ball), 2);
    // 500 from the videos less the price of 300.
    EXPECT_EQ(Game().PlayerGold(), 200);
}

TEST_F(Shop, UnlockEventsThatCannotBePaidChangeNothing) {
    // Enough for the 300 in the cases below, so a refusal can't be put down to a lack of coins.
    Game().SetPlayerGold(1000);
    OpenShop(0);
    // The arguments are the price and then the style id. Each row spoils one of them: the sign,
    // the presence of the id, its range or the type of the price.
    const struct {
        const char* what;
        game::EventArgs args;
    } cases[] = {
        {"a negative price would pay the player", {-500, 2}},
        {"no id", {300}},
        {"no such style", {300, 99}},
        {"not numbers", {std::string("300"), 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fires the event directly, past the dialog and its price check, so the handler itself has
        // to reject the arguments.
        game::GameModule::EventRefreshShopBallItem.Trigger(c.args);
        driver_->Step(1);
        EXPECT_EQ(Game().PlayerGold(), 1000);
        // Every ball style but the free first one is still locked, so style 2 was not given away
        // either.
        EXPECT_EQ(Styles().LockedIds(UnlockType::Ball), (std::vector<int>{2, 3, 4, 5, 6}));
        EXPECT_FALSE(game::GameRewardDialog::Ins());
    }
}

TEST_F(Shop, FreeCoinsStopAtTheLargestBalance) {
    // A video pays 200, which would overshoot the largest int by 150 from here. The balance must
    // stop at the limit instead of wrapping to a negative number.
    Game().SetPlayerGold(std::numeric_limits<int>::max() - 50);
    ShopDialog& shop = OpenShop(0);
    ASSERT_TRUE(Tap(shop.btnFreeCoin));
    EXPECT_EQ(Game().PlayerGold(), std::numeric_limits<int>::max());
    EXPECT_EQ(shop.goldNumText->GetText(), std::to_string(std::numeric_limits<int>::max()));
}

// A plain TEST, since ScrollPosition is static and needs no running game. The expected value is 1
// - p/n held between 0 and 1: item 7 of 8 gives 1 - 0.875 = 0.125, and 12 of 8 would give -0.5 and
// is held at 0. With no cells, or a negative count, the answer is 1 whatever p is.
TEST(ShopScroll, WallpaperListPositionStaysWithinTheList) {
    struct Case {
        int p, n;
        float expected;
    };
    const Case cases[] = {
        {0, 8, 1.0f},
        {4, 8, 0.5f},
        {7, 8, 0.125f},
        {8, 8, 0.0f},
        // Outside the list, and a list without cells.
        {12, 8, 0.0f},
        {-3, 8, 1.0f},
        {0, 0, 1.0f},
        {5, -1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + " of " + std::to_string(c.n));
        EXPECT_FLOAT_EQ(ShopDialog::ScrollPosition(c.p, c.n), c.expected);
    }
}
