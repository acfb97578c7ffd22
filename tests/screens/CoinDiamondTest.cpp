// The coin counter follows the wallet, and coins fly into it: 3 to 9 icons a
// call, each gone when it arrives a second later, one destroyed on the way
// skipped; the board's tips show on the floating tip.

#include "screens/CoinDiamond.h"
#include "screens/EconomyBoardServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "economy/EconomyFixture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "framework/widgets/WidgetComponents.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Ref;
using game::CoinDiamond;

namespace {

// Hosts a hand-built counter under the floating tip's object, which is also where the flying icons
// appear. The tests therefore find icons by name among that object's direct children and read the
// counter through counter_.
class CoinDiamondTest : public economy_test::EconomyHost {
protected:
    void SetUp() override {
        EconomyHost::SetUp();
        const fs::path assets(TUBESORT_ASSET_DIR);
        fs::create_directories(root_ / "res/en/Effect");
        fs::create_directories(root_ / "res/Widgets");
        fs::copy_file(assets / "en/Effect/Eff_Coin.json", root_ / "res/en/Effect/Eff_Coin.json");
        fs::copy_file(assets / "Widgets/ModTip.json", root_ / "res/Widgets/ModTip.json");
        fs::create_directories(root_ / "res/en/UI");
        fs::copy_file(assets / "en/UI/CommonTip.json", root_ / "res/en/UI/CommonTip.json");
        yondo::JsonTemplateLoader::Register();
        CoinDiamond::Register();
        // Matches the res/en folders filled above.
        yondo::Localization::SetLanguage(yondo::LanguageEnum::en);
        // Tips are checked by key: drop what a game started earlier in the process loaded.
        yondo::LocalizedDict::Ins().UnLoad();
        Start();
        yondo::ui::CreateMenuRoots(driver_->GetScene());
        // Taken only after CreateMenuRoots, and used below as the counter's parent.
        tip_ = Ref<GameObject>(yondo::ui::ModTip::Ins()->GetGameObject());

        // A counter in the top-right corner.
        engine::TemplateNode node("Counter");
        node.AddComponent("RectTransform");
        // The coin picture the icons fly to; IconsEndAtTheCounter measures against its centre.
        engine::TemplateNode& coin = node.AddChild(engine::TemplateNode("trsCoin"));
        coin.AddComponent("RectTransform");
        node.AddChild(engine::TemplateNode("txtCoin"))
            .AddComponent("RectTransform")
            .AddComponent("Text");
        node.AddComponent("CoinDiamond");
        counter_ = driver_->GetEngine().GetResources().Instantiate(node, tip_);
        auto rt = counter_->GetComponent<engine::RectTransform>();
        // Equal minimum and maximum anchors pin the counter to one corner, and the negative offset
        // then moves it inwards.
        rt->SetAnchors({1, 1}, {1, 1});
        rt->SetAnchoredPosition({-100, -60});
        Seconds(0.1);
    }

    int Icons() const {
        int n = 0;
        // Each comparison adds 0 or 1. The counter is a child here too, but its name keeps it out
        // of the sum.
        for (const Ref<GameObject>& c : tip_->GetChildren()) n += c->GetName() == "Eff_Coin";
        return n;
    }

    Ref<GameObject> tip_;
    Ref<GameObject> counter_;
};

TEST_F(CoinDiamondTest, CounterShowsTheWalletsCoins) {
    Ref<engine::Text> text = counter_->Find("txtCoin")->GetComponent<engine::Text>();
    // Compared with the wallet itself, so the test does not depend on the starting amount.
    EXPECT_EQ(text->GetText(), std::to_string(Game().PlayerGold()));
    Game().AddPlayerGold(45);
    // No frame is stepped after the coins are added, so the text has to change within the call.
    EXPECT_EQ(text->GetText(), std::to_string(Game().PlayerGold()));
}

TEST_F(CoinDiamondTest, EachFlightSendsThreeToNineIconsThatAreGoneASecondLater) {
    Ref<CoinDiamond> cd = CoinDiamond::Ins();
    ASSERT_TRUE(cd);
    // The number of icons varies from call to call, hence several rounds. Each ends with no icons
    // left, so the next count starts from zero.
    for (int round = 0; round < 12; ++round) {
        cd->GetCurrencyEff({360, 400, 0}, game::CurrencyType::Coin);
        const int count = Icons();
        EXPECT_GE(count, 3);
        EXPECT_LE(count, 9);
        if (round == 0) {
            // One destroyed on the way: the others fly on.
            for (const Ref<GameObject>& c : tip_->GetChildren()) {
                if (c->GetName() == "Eff_Coin") {
                    driver_->GetScene().Destroy(c);
                    // Leaves the loop straight after the destroy, so the child list is not walked
                    // further once it may have changed.
                    break;
                }
            }
        }
        Seconds(0.9);
        // At 0.9 seconds the rest are still in flight: if round 0 sent 5, 4 remain.
        EXPECT_EQ(Icons(), round == 0 ? count - 1 : count);
        // Brings the total to 1.1 seconds, just past the arrival.
        Seconds(0.2);
        EXPECT_EQ(Icons(), 0);
    }
}

TEST_F(CoinDiamondTest, IconsEndAtTheCounter) {
    Ref<CoinDiamond> cd = CoinDiamond::Ins();
    cd->GetCurrencyEff({100, 200, 0}, game::CurrencyType::Coin);
    // Just short of the one-second arrival: the icons are almost at the target but still exist.
    // Any later and the loop below would find none and check nothing.
    Seconds(0.98);
    const engine::Rect target =
        engine::RectTransform::Compute(*counter_->Find("trsCoin")).CanvasBounds();
    for (const Ref<GameObject>& c : tip_->GetChildren()) {
        if (c->GetName() != "Eff_Coin") continue;
        const engine::Rect r = engine::RectTransform::Compute(*c).CanvasBounds();
        // The tolerance covers the little distance left to fly.
        EXPECT_NEAR(r.CenterX(), target.CenterX(), 4);
        EXPECT_NEAR(r.CenterY(), target.CenterY(), 4);
    }
}

// The board's tips reach the player on the floating tip once the scene has one.
TEST_F(CoinDiamondTest, BoardTipsShowOnTheFloatingTip) {
    game::EconomyBoardServices services;
    services.ShowTip("ShopDiaLog_Tips");
    // An assertion rather than an expectation, because the next line dereferences the tip.
    ASSERT_TRUE(yondo::ui::CommonTip::Ins());
    EXPECT_EQ(yondo::ui::CommonTip::Ins()->Content->GetText(),
              "ShopDiaLog_Tips");  // no dictionary here
    // The board's services also keep the key, recorded exactly once.
    EXPECT_EQ(services.tips, std::vector<std::string>{"ShopDiaLog_Tips"});
}

}  // namespace
