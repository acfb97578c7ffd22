// The style shop as a player meets it: the real game started headless on the
// shipped resources, the board drawn in the chosen styles.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "../TempDir.h"
#include "app/Scenes.h"
#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/ShopModule.h"
#include "engine/driver/Driver.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/GameBoard.h"

using engine::GameObject;
using engine::Ref;
using game::GameBoard;
using game::GameManager;
using game::UnlockType;

namespace {

class Shop : public ::testing::Test {
protected:
    void SetUp() override {
        yondo::JsonTemplateLoader::Register();
        yondo::LanguageChoice::SetCommandLine(yondo::LanguageEnum::en);
        engine::DriverOptions options;
        options.dataDir = data_.Path();
        options.assetDir = TUBESORT_ASSET_DIR;
        driver_ = std::make_unique<engine::Driver>(std::move(options));
        game::RegisterScenes(driver_->GetEngine());
        driver_->LoadScene("Menu");
        ASSERT_TRUE(driver_->StepUntil([] { return GameBoard::Ins() && GameManager::Ins(); }, 600));
        driver_->Step(2);
    }
    void TearDown() override { driver_.reset(); }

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

    tubesort_test::TempDir data_{"tubesort-shop"};
    std::unique_ptr<engine::Driver> driver_;
};

}  // namespace

TEST_F(Shop, SelectionDrivesTheNextLevelsLook) {
    EXPECT_EQ(BoardPictures(), (std::set<std::string>{"Style1_buret", "Style1_Ball"}));

    Styles().UnLock(UnlockType::Ball, 3);
    Styles().UnLock(UnlockType::Burst, 6);
    Styles().UnLock(UnlockType::WallPaper, 4);
    // The level under way keeps its look until it is set up again.
    EXPECT_EQ(Gm().currentBallID, 1);

    Levels().SetUnlockedLevel(5);
    Levels().SetNowLevel(5);
    GameBoard::Ins()->PlayLevel();
    driver_->Step(2);
    EXPECT_EQ(Gm().currentBallID, 3);
    EXPECT_EQ(Gm().currentBuretID, 6);
    EXPECT_EQ(Gm().currentWallpaperID, 4);
    EXPECT_EQ(BoardPictures(), (std::set<std::string>{"Style6_buret", "Style3_Ball"}));

    // A style tried for one attempt ends when the level is played again.
    Gm().currentBallID = 2;
    GameBoard::Ins()->ChangeGameStyle();
    EXPECT_EQ(BoardPictures(), (std::set<std::string>{"Style6_buret", "Style2_Ball"}));
    Gm().RestartGame();
    driver_->Step(2);
    EXPECT_EQ(BoardPictures(), (std::set<std::string>{"Style6_buret", "Style3_Ball"}));
}
