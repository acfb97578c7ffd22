#pragma once
// What the win screen and the pause dialog share: the style-trial offer, the
// coin advert, the ways back to play (replay, next level, home) and the tips.
//
//   StyleTrialOffer trial;     // bound to the dialog's InfoText, trySkinIMG, allWallpaperUnlock
//   trial.Draw();              // at each show: a still-locked style, or the "all unlocked" notice
//   trial.Take(*this, [] { CloseTop(); });  // the trial button; the pause dialog closes
//
// Every advert answer is tied to the dialog that asked: one that arrives after
// the dialog has closed does nothing.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class GameModule;
class LevelModule;

namespace dialogs {

// The live host's modules, or null.
GameModule* Game();
LevelModule* Levels();
// The current level, 1 without a catalogue.
int NowLevel();

// A floating tip with the text of a key ({0} = arg when given). Through the
// board's services while a controller exists, so the board's tip log sees it.
void ShowTip(std::string_view key, std::string_view arg = {});

// The coin advert of both dialogs: the "no video" tip while none may be watched
// (cool-down or no video ready), else a rewarded video that pays
// GameModule::ADS_REWARD_COIN coins and starts the cool-down. `onPaid` runs after
// the payout. Nothing happens on an answer that comes after `owner` has gone.
void CoinAdvert(const engine::Component& owner, std::function<void()> onPaid = {});

// Replay: closes the top dialog and restarts the level.
void Replay();
// Next level from the win screen: loads it, tells the title, closes the dialog.
void NextLevel();
// Home: back to the main board's group (without one, to what opened first).
void Home();
// Closes the top dialog of the menu's stack (destroying it).
void CloseTop();
// The lucky wheel is not built yet: a tip says so.
void LuckyWheel();

// The style-trial offer of the win screen and the pause dialog.
class StyleTrialOffer {
public:
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Image> trySkinIMG;
    engine::Ref<engine::GameObject> allWallpaperUnlock;
    int seed = -1;  // 0 wallpaper, 1 tube style, 2 ball style; -1 nothing offered
    int trySkinRandomNum = 0;

    // Picks a still-locked style at random, or shows the notice when every style
    // is unlocked.
    void Draw();
    // The trial button: a rewarded video, and when it pays the offered style goes in
    // play, the success tip shows and `afterApplied` runs (the pause dialog closes
    // itself there). A wallpaper follows 0.1 s of real time after the payout.
    void Take(const engine::Component& owner, std::function<void()> afterApplied = {});
    // Puts the offered style in play: the controller's style id, then the board
    // redrawn. False (nothing changed) without a play screen for a ball or tube, or
    // with nothing offered.
    bool Apply() const;
};

// The cool-down of the coin advert as the dialogs show it.
std::string ColdTimeText();

}  // namespace dialogs
}  // namespace game
