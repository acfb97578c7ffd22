#include "app/Scenes.h"

#include "app/GameModules.h"
#include "app/scenes/BoardScene.h"
#include "app/scenes/Gallery.h"
#include "app/scenes/TextsScene.h"
#include "app/scenes/WidgetsScene.h"

#include "client/Client.h"
#include "client/StartupEntry.h"
#include "engine/core/Engine.h"
#include "puzzle/LevelModule.h"
#include "screens/CoinDiamond.h"
#include "screens/GameBoard.h"
#include "screens/GamePauseDialog.h"
#include "screens/GameRewardDialog.h"
#include "screens/GameWinDialog.h"
#include "screens/LevelBoard.h"
#include "screens/MainBoard.h"
#include "screens/ShopDialog.h"
#include "screens/TolmoAdDialog.h"
#include "screens/WallPaper.h"

namespace game {

namespace {

int& StartLevel() {
    static int level = 0;
    return level;
}

}  // namespace

void SetStartLevel(int level) {
    StartLevel() = level;
}

void ApplyStartLevel() {
    LevelModule* levels = Client::FindModule<LevelModule>();
    if (StartLevel() <= 0 || !levels) return;
    const int level = levels->ClampLevel(StartLevel());
    if (levels->UnlockedLevel() < level) levels->SetUnlockedLevel(level);
    levels->SetNowLevel(level);
}

void RegisterScenes(engine::Engine& engine) {
    // "Menu" starts the client host; its UI root joins with the menu screens.
    StartupEntry::RegisterMenuScene(engine, AddGameModules);
    // A finished start-up opens the main menu.
    StartupEntry::SetOnStarted([](engine::Engine&) {
        ApplyStartLevel();
        MainBoard::Show();
    });
    // Developer scenes: one screen each, to look at a part of the game alone.
    RegisterGalleryScene(engine);
    RegisterBoardScene(engine);
    RegisterTextsScene(engine);
    RegisterWidgetsScene(engine);
    CoinDiamond::Register();
    GameBoard::Register();
    LevelBoard::Register();
    WallPaper::Register();
    ShopDialog::Register();
    GameWinDialog::Register();
    GameRewardDialog::Register();
    GamePauseDialog::Register();
    MainBoard::Register();
    TolmoAdDialog::Register();
}

}  // namespace game
