#pragma once
// BoardServices: everything the board asks of the rest of the game (sound, the
// economy, the play and result screens, the tutorial, statistics, the native
// side), gathered in one interface so the board runs on its own and each later
// feature fills in its part by overriding a method.
//
// The defaults run the board alone: sounds play through the engine, tips and
// statistics are logged, stocks are unlimited, screens that do not exist yet
// are skipped. GameManager owns one (SetServices), and every call goes
// through GameManager::GetServices().

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
template <class T>
class Ref;
}  // namespace engine

namespace game {

// The shop's current selections the board draws with.
struct StyleIds {
    int ball = 1;
    int buret = 1;
    int wallpaper = 1;
};

using StatParams = std::vector<std::pair<std::string, std::string>>;

class BoardServices {
public:
    virtual ~BoardServices() = default;

    // Sound and feel
    // "BallUp", "BallFly", "GameWin" (the last on the effects player).
    virtual void PlaySound(std::string_view clip);
    virtual void Vibrate(int duration, int amplitude) {}  // NativeModule.Vibrator

    // Texts: a floating tip with the text of a localisation key, {0} = arg when given.
    // The default keeps the key (and argument) in `tips` and logs the text.
    virtual void ShowTip(std::string_view key, std::string_view arg = {});

    // Shop and economy
    virtual StyleIds CurrentStyles() const { return {}; }  // the shop's selections
    virtual void AddBankMoney() {}                         // GameModule.AddBankMoney
    virtual void SetAddProgressNum(int amount) {
        addProgressNum = amount;
    }                                         // GameModule.AddProgressNum
    virtual void AddPlayNum() { ++playNum; }  // GameModule.playNum += 1
    virtual void SetStartGuide() {}           // GameModule.isStartGuide = true
    // Spends one extra bottle; false when the player has none (the purchase
    // dialog is the economy's business then).
    virtual bool SpendExtraBottle() { return true; }
    // The prop tutorials of set-up: 1 undo (waits for a move), 2 shuffle, 3 auto-finish.
    virtual void CheckGuide(int propHint) {}  // GameModule.CheckGuide
    // The prop hint itself, once CheckGuide lets it show.
    virtual void PlayPropGuide(int propHint) {}  // GameBoard.PlayPronGuide
    // Store review prompt state.
    virtual bool IsAlreadyPraise() const { return alreadyPraise; }
    virtual void SetAlreadyPraise(bool on) { alreadyPraise = on; }
    virtual bool IsFirstPraise() const { return firstPraise; }
    virtual void SetFirstPraise(bool on) { firstPraise = on; }
    virtual void RequestReview() {}  // NativeModule.Review

    // Screens
    virtual void ShowWinDialog(int stars) {}  // GameWinDialog.Show
    virtual void RedrawWallpaper() {}         // MainBoard.ChangeBGSistyle
    // The play screen (GameBoard): idle-hint flags (isEndGuide, isShowGuide, isStart),
    // the prop hint's sequence, the gift button, the add-bottle hint.
    virtual void ResetIdleHint() {}
    virtual void StopPropHint() {}
    virtual void HideGiftButton() {}
    virtual void CloseAddBottleHint() {}
    // GameBoard after a restart: IsGiftFlying = true, intervalTime = 0.
    virtual void OnRestart() {}
    // GameBoard.ChangeScale: fits the board to its rows; the default spaces and
    // scales the row containers itself.
    virtual void ChangeScale(engine::GameObject& board, int rows, int bottles);

    // Tutorial
    virtual void OnGuideBottleChosen() {}  // GuideBoard.StartGuideBottle
    virtual void OnGuideBallPlaced() {}    // GuideBoard.StartGuideBall
    virtual void CloseGuideBoard() {}      // one step back on the menu stack
    virtual void ShowGuide(int level) {}   // GameManager.ShowGuide(level), the tutorial

    // Statistics (StatEvent): "LevelStart", "LevelStart<milestone>", "LevelSuccess".
    virtual void SendStat(std::string_view name, const StatParams& params);

    // What the defaults remember (tests and the developer scene read them).
    int addProgressNum = 0;
    int playNum = 0;
    bool alreadyPraise = false;
    bool firstPraise = true;
    std::vector<std::string> tips;
};

}  // namespace game
