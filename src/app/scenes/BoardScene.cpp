#include "app/scenes/BoardScene.h"

#include <memory>
#include <string>

#include "app/GameModules.h"
#include "client/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/Localization.h"
#include "framework/widgets/WidgetComponents.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardRow.h"
#include "puzzle/BottleManager.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/EconomyBoardServices.h"
#include "screens/GameWinDialog.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

// The board with the real economy and the real result screen, whose next-level
// button moves on; the stars of the win are kept for the log.
class BoardSceneServices : public EconomyBoardServices {
public:
    void ShowWinDialog(int stars) override {
        lastStars = stars;
        won = true;
        GameWinDialog::Show();
    }
    int lastStars = 0;
    bool won = false;
};

class BoardSceneDriver : public engine::Component {
public:
    Ref<GameObject> board;

protected:
    void Start() override {
        // Started on its own (--scene board), the board still speaks the game's language.
        if (yondo::Localization::GetLanguage() == yondo::LanguageEnum::unkonwn) {
            yondo::LanguageChoice::Start();
        }
        Ref<Client> host = Client::Ins();
        if (!host) host = Client::Create(GetScene(), AddGameModules);
        if (!host->Inited()) host->Init([](std::exception_ptr) {});
        gm_ = GetComponent<GameManager>();
        gm_->SetServices(std::make_unique<BoardSceneServices>());
    }

    void Update() override {
        if (!gm_ || !Client::IsInited()) return;
        if (!built_) {
            built_ = Build();
            if (!built_) engine::Log::Error("board", "the current level cannot be built");
            return;
        }
        if (Services().won) {
            Services().won = false;
            engine::Log::Info("board", "level " + std::to_string(gm_->GetLevels()->NowLevel()) +
                                           " won with " + std::to_string(Services().lastStars) +
                                           " stars");
        }
    }

private:
    // The controller owns the services it was given at Start.
    BoardSceneServices& Services() { return static_cast<BoardSceneServices&>(gm_->GetServices()); }
    // Sets the current level up; the countdown runs as it does on the play screen.
    bool Build() {
        if (!gm_->Init(board, false, false)) return false;
        if (LevelModule* levels = gm_->GetLevels()) levels->IsLevelStart = true;
        return true;
    }

    Ref<GameManager> gm_;
    bool built_ = false;
};

void BuildBoardScene(engine::Scene& scene) {
    // The tips, sounds and fades the board's services use.
    yondo::ui::CreateMenuRoots(scene);
    Ref<GameObject> wallpaper = scene.Create("WallPaper");
    auto picture = wallpaper->AddComponent<engine::SpriteRenderer>();
    picture->SetSortingOrder(-100);
    picture->SetRaycastTarget(false);
    picture->SetSize({7.2f, 12.8f});
    picture->SetSprite(scene.GetEngine().GetGraphics().GetSprites().LoadTexture(
        "Style_WallPaper/Style1_WallPaper"));

    // The play screen's board transform: three row containers that space their bottles.
    Ref<GameObject> board = scene.Create("Board");
    board->SetLocalPosition({0, 0.1f, 0});
    for (int i = 0; i < GameManager::ROWS; ++i) {
        Ref<GameObject> row = scene.Create("Row" + std::to_string(i + 1), board);
        row->AddComponent<BoardRow>();
        row->SetActive(false);
    }

    Ref<GameObject> managers = scene.Create("GameManager");
    managers->AddComponent<BallManager>();
    managers->AddComponent<BottleManager>();
    managers->AddComponent<EffectManager>();
    managers->AddComponent<CommandManager>();
    managers->AddComponent<GameManager>();
    managers->AddComponent<BoardSceneDriver>()->board = board;
}

}  // namespace

void RegisterBoardScene(engine::Engine& engine) {
    engine.RegisterScene("board", BuildBoardScene);
}

}  // namespace game
