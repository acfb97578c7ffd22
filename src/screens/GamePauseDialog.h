#pragma once
// GamePauseDialog: the pause ("UI/GamePauseDialog", over "UI/AlphaBGBlock"),
// opened from the play screen's pause button. The level clock stands still while
// it is open. It carries the music and vibration switches, the current level, coins
// for a video with the cool-down, the style-trial offer, and continue, replay,
// home and the lucky wheel.
//
//   GamePauseDialog::Show();

#include "engine/core/Ref.h"
#include "framework/ui_stack/UIBehaviour.h"
#include "screens/LevelDialogs.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class GamePauseDialog : public yondo::ui::SingleUiBehaviour<GamePauseDialog> {
public:
    static constexpr const char* kTemplate = "UI/GamePauseDialog";

    static void Register();
    static void Show();

    // Controls, bound by the template
    engine::Ref<engine::Toggle> togMusic, togSound;
    engine::Ref<engine::GameObject> goMusicOn, goMusicOff, goSoundOn, goSoundOff;
    engine::Ref<engine::Text> LevelText, ColdTime;
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Image> trySkinIMG;
    engine::Ref<engine::GameObject> allWallpaperUnlock;
    engine::Ref<engine::Button> btnContinue, btnRestart, btnHome, btnTurn, btnADS, btnTry;

    dialogs::StyleTrialOffer trial;

    // Handlers
    void OnMusicChanged(bool on);
    void OnVibrateChanged(bool on);
    void OnCoinAdsClick();
    void OnTryClick();

    void OnUIShow(const yondo::ui::UIArgs& args) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace game
