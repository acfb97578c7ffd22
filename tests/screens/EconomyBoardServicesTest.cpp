#include "screens/EconomyBoardServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/EconomyFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardRow.h"
#include "puzzle/BottleManager.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"

using economy_test::JPtr;
using engine::GameObject;
using engine::Ref;
using game::ExtraBottleResult;
using game::GameManager;

namespace {

// The economy's services, with the prop hint the play screen would show recorded.
struct HintServices : game::EconomyBoardServices {
    void PlayPropGuide(int propHint) override { hints.push_back(propHint); }
    std::vector<int> hints;
};

// The real host with a board in its scene, playing the one-level catalogue:
// bottles [1,1,1,2], [2,2,2,1] and one empty one.
class EconomyBoardServicesTest : public economy_test::EconomyHost {
protected:
    void SetUp() override {
        EconomyHost::SetUp();
        Start();
        engine::Scene& scene = driver_->GetScene();
        Ref<GameObject> managers = scene.Create("Managers");
        managers->AddComponent<game::BallManager>();
        managers->AddComponent<game::BottleManager>();
        managers->AddComponent<game::EffectManager>();
        managers->AddComponent<game::CommandManager>();
        gm_ = managers->AddComponent<GameManager>();
        auto services = std::make_unique<HintServices>();
        services_ = services.get();
        gm_->SetServices(std::move(services));
        board_ = scene.Create("Board");
        for (int i = 0; i < 3; ++i) {
            Ref<GameObject> row = scene.Create("Row" + std::to_string(i + 1), board_);
            row->AddComponent<game::BoardRow>();
            row->SetActive(false);
        }
        ASSERT_TRUE(gm_->Init(board_, false, false));
    }
    // Moves the top ball of one bottle onto another, as the player's two taps.
    void Move(int from, int to) {
        ASSERT_TRUE(driver_->Tap("Bottle_" + std::to_string(from)));
        driver_->Step(30);
        ASSERT_TRUE(driver_->Tap("Bottle_" + std::to_string(to)));
        driver_->Step(30);
    }

    Ref<GameManager> gm_;
    Ref<GameObject> board_;
    HintServices* services_ = nullptr;  // owned by the controller
};

}  // namespace

TEST_F(EconomyBoardServicesTest, AWonLevelReachesTheWallet) {
    game::GameModule& game = Game();
    ASSERT_EQ(game.AddBankMoneyNum(), 0);
    Move(1, 3);  // the 2 on top of [1,1,1,2] into the empty bottle
    EXPECT_TRUE(game.isStartGuide);
    Move(2, 1);  // [1,1,1,1]: a completed bottle fills the piggy-bank pot
    EXPECT_GE(game.AddBankMoneyNum(), 10);
    EXPECT_LE(game.AddBankMoneyNum(), 29);
    const int pot = game.AddBankMoneyNum();
    Move(3, 2);  // [2,2,2,2]: the level is won
    driver_->StepSeconds(2);
    EXPECT_EQ(game.playNum(), 1);
    // The newest level was won: a large step of the gift bar.
    EXPECT_GE(game.AddProgressNum(), 10);
    EXPECT_LE(game.AddProgressNum(), 20);
    EXPECT_GE(game.AddBankMoneyNum(), pot + 10);
    // The stand-in's own counters stay untouched.
    EXPECT_EQ(services_->playNum, 0);
    EXPECT_EQ(services_->addProgressNum, 0);
}

TEST_F(EconomyBoardServicesTest, ACompletedBottleShakesOnlyWithVibrationOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        GameManager::SetIsVibrate(on);
        ASSERT_TRUE(gm_->Init(board_, false, false));
        driver_->Step(2);
        engine::LogCapture log;
        Move(1, 3);
        Move(2, 1);  // [1,1,1,1] completed
        driver_->Step(2);
        EXPECT_EQ(log.Count("device: vibrate 5 ms at amplitude 1"), on ? 1 : 0);
    }
}

TEST_F(EconomyBoardServicesTest, ExtraBottleIsPaidFromTheRightStock) {
    game::GameModule& game = Game();
    struct Case {
        bool vip;
        int vipBottles;
        int bought;
        ExtraBottleResult result;
        int vipAfter;
        int boughtAfter;
    };
    const Case cases[] = {
        {false, 5, 0, ExtraBottleResult::NoStock, 5, 0},
        {false, 5, 2, ExtraBottleResult::Added, 5, 1},
        {true, 5, 2, ExtraBottleResult::Added, 4, 2},
        {true, 0, 2, ExtraBottleResult::Added, 0, 1},
        {true, 0, 0, ExtraBottleResult::NoStock, 0, 0},
    };
    economy_test::EventCounter props(game::GameModule::EventRefreshProp);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vip ? "VIP" : "player") + " with " +
                     std::to_string(c.vipBottles) + " VIP and " + std::to_string(c.bought) +
                     " bought bottles");
        Player().SetIsVip(c.vip);
        game.SetPropBottleVipNum(c.vipBottles);
        game.SetPropBottleNum(c.bought);
        gm_->isGet = false;  // a new attempt
        const int shown = props.count;
        EXPECT_EQ(gm_->UseExtraBottle(), c.result);
        EXPECT_EQ(game.PropBottleVipNum(), c.vipAfter);
        EXPECT_EQ(game.PropBottleNum(), c.boughtAfter);
        // The prop buttons redraw after a spend.
        EXPECT_EQ(props.count > shown, c.result == ExtraBottleResult::Added);
    }
}

TEST_F(EconomyBoardServicesTest, UndoTutorialWaitsForTheFirstMove) {
    game::GameModule& game = Game();
    // The shuffle and auto-finish tutorials show at once.
    services_->CheckGuide(2);
    EXPECT_EQ(services_->hints, (std::vector<int>{2}));
    // The undo tutorial only after the player has moved a ball.
    services_->CheckGuide(1);
    driver_->Step(10);
    EXPECT_EQ(services_->hints, (std::vector<int>{2}));
    Move(1, 3);
    EXPECT_EQ(services_->hints, (std::vector<int>{2, 1}));
    EXPECT_FALSE(game.isStartGuide);
}

TEST_F(EconomyBoardServicesTest, ReviewPromptStateIsTheSavedOne) {
    game::GameModule& game = Game();
    services_->SetFirstPraise(false);
    services_->SetAlreadyPraise(true);
    EXPECT_FALSE(game.IsFirstPraise);
    EXPECT_TRUE(game.IsAlreadyPraise);
    host_->SaveData();
    Stop();
    JPtr<yondo::JObject> mod = (*SavedDocument())["ModGame"]->OptObject();
    EXPECT_FALSE((*mod)["IsFirstPraise"]->OptBool(true));
    EXPECT_TRUE((*mod)["IsAlreadyPraise"]->OptBool(false));
}
