#pragma once
// GameWinDialog: the level result ("UI/GameWinDialog", over "UI/AlphaBGBlock").
// At each show it pops in, shows the banner and lets the advertising decide on an
// interstitial, raises EventOnWin, fills the gift bar by the win's increment while
// the level's stars appear one by one, and offers a still-locked style to try.
// A full bar makes the gift box tappable: a rewarded video pays 30 to 80 coins on
// a reward card, and the bar empties whether the video paid or not.
//
//   GameWinDialog::Show();   // from the win sequence, once the board is solved
//
// The ways on: next level, replay, home, the lucky wheel, coins for a video and,
// where the build offers it, more games.

#include <vector>

#include "economy/UnLokcItem.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/ui_stack/UIBehaviour.h"
#include "screens/LevelDialogs.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameWinDialog : public yondo::ui::SingleUiBehaviour<GameWinDialog> {
public:
    static constexpr const char* kTemplate = "UI/GameWinDialog";
    // Seconds between two stars.
    static constexpr float STAR_INTERVAL = 0.5f;
    // Seconds the bar takes to fill.
    static constexpr float BAR_TIME = 1.0f;
    // Coins a full bar's gift pays, both ends included.
    static constexpr int GIFT_MIN_COIN = 30;
    static constexpr int GIFT_MAX_COIN = 80;

    static void Register();
    static void Show();

    // Controls, bound by the template
    engine::Ref<engine::Image> box;
    engine::Ref<engine::Text> progressBar;
    engine::Ref<engine::GameObject> tips;
    engine::Ref<engine::Button> ImgBox;
    std::vector<engine::Ref<engine::GameObject>> StarScales;
    engine::Ref<engine::Button> btnNext, btnRestart, btnHome, btnADS, btnTurn, btnMore, btnTry;
    engine::Ref<engine::Text> coldTime;
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Image> trySkinIMG;
    engine::Ref<engine::GameObject> allWallpaperUnlock;

    // State
    bool IsFull = false;
    dialogs::StyleTrialOffer trial;
    UnLokcItem unLokcItem;
    engine::Sequence numSequence, starSequence;

    // Handlers
    void OnGiftClick();
    void OnCoinAdsClick();
    void OnTryClick();

    // The stars shown so far.
    int StarsShown() const;

    void OnUIShow(const yondo::ui::UIArgs& args) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowProgress();
    engine::Routine ShowStars(float interval);
    void EmptyBar();
};

}  // namespace game
