#pragma once
// GameBoard: the play screen ("UI/GameBoard", opened with Cover on ModMenu).
// It carries the board transform the controller lays the bottles out under,
// and around it the level title, the countdown bar with its three stars, the
// four prop buttons with their stocks and locks, the piggy-bank counter, the
// pause, level-list, withdraw, bank, more-games and VIP buttons, the gift
// button that shows up after a while, and two hint hands: one pointing at the
// prop the level teaches, one at the extra-bottle button when the player
// seems stuck.
//
//   GameBoard::Show();                     // builds NowLevel on the board
//   GameBoard::Ins()->ReFreshPropCount();  // while it is shown
//
// The bottles are scene sprites drawn under the canvas: the screen keeps the
// middle of the canvas free of raycast targets so taps reach them, and its
// wallpaper sits on a backdrop canvas behind them. The controller talks to the
// screen through GameBoardServices, which the screen hands it when shown.
//
// Buttons whose screens are not built yet (piggy bank, VIP, shop
// dialogs, the diamond offer) show a tip saying so.

#include <array>
#include <vector>

#include "economy/CurrencyType.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"
#include "framework/ui_stack/UIBehaviour.h"
#include "framework/ui_stack/UIStack.h"
#include "screens/EconomyBoardServices.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class LevelModule;

class GameBoard : public yondo::ui::SingleUiBehaviour<GameBoard> {
public:
    static constexpr const char* kTemplate = "UI/GameBoard";
    // Idle time before the extra-bottle hint, seconds.
    static constexpr float BOTTLE_SHOW_TIME = 20.0f;

    static void Register();
    // Opens the screen with Cover on ModMenu; it builds the current level.
    static void Show();
    static yondo::ui::UIGroupPtr GameBoardUIGroup;

    // Controls, bound by the template
    engine::Ref<engine::GameObject> transMain;
    engine::Ref<engine::Text> TxtTitle;
    engine::Ref<engine::Slider> sliTime;
    std::vector<engine::Ref<engine::GameObject>> goStars;
    engine::Ref<engine::Button> btnBack, transformBtn, autoFinishBtn, btnBottle;
    engine::Ref<engine::Text> revokeNUm, transNum, magicNum;
    engine::Ref<engine::GameObject> revokeLock, transLock, autoLock;
    engine::Ref<engine::GameObject> goRevoke, goTrans, goAuto;
    engine::Ref<engine::GameObject> addBottle, bottleAds, bottleTimes, bottleVipTimes;
    engine::Ref<engine::Text> bottleNum, bottleVipNum;
    engine::Ref<engine::Text> BankMoney;
    engine::Ref<engine::Button> btnBank, btnWithdraw, btnLevel, gamePauseBtn, btnMore, btnGift;
    engine::Ref<engine::GameObject> transGiftStartPos;
    engine::Ref<engine::GameObject> GoVip;
    engine::Ref<engine::GameObject> imgAd;
    engine::Ref<engine::GameObject> guidefingerPOS, guidefingerPOS1, guidefingerPOS2,
        guidefingerPOS3;

    // State
    bool IsGiftFlying = true;
    float showGift = 0;
    float intervalTime = 0;
    bool isStart = false, isEndGuide = false, isShowGuide = false;
    engine::Ref<engine::GameObject> guideFingerRedDot, guideFinger;
    engine::Sequence seq;            // the prop hint
    engine::Sequence guideTweenSeq;  // the extra-bottle hint

    // Builds NowLevel again on the open screen (a level picked from the list).
    void PlayLevel();

    // Redraws
    void InitData();
    void ReFreshPropCount();
    void RefreshBankGetMoney();
    void RefreshLevelTitle();
    void RefreshAddBottleBtn();
    void ChangeGameStyle();
    // Fits the board between the top bar and the prop buttons: 1 row 1.5, 2
    // rows 1.3, 3 rows 1.05 times the board's base size.
    void ChangeScale(int rows);

    // Coins from a canvas point into the piggy-bank counter.
    void GetCurrencyEff(engine::Vec3 posSpawn, CurrencyType type);
    // The prop hint: 1 undo, 2 shuffle, 3 auto-finish; only on their teaching levels.
    void PlayPronGuide(int PronType);
    void StopPronGuide();
    bool IsPronGuidePlaying() const;
    bool IsAddBottleGuidePlaying() const { return guideTweenSeq.IsActive(); }
    void StartAddBottleGuide();
    void CloseBottleAddGuide();

    // Handlers the template's controls are bound to
    void OnRevokeClick();
    void OnTransformClick();
    void OnAutoFinishClick();
    void OnAddBottleClick();
    void OnGiftClick();
    void OnRestartClick();
    void ClickVip();

    // The stars the countdown shows now (0 … 3).
    int StarsShown() const { return starsShown_; }
    // Coins and petals in the air.
    int EffectsAlive() const;

    void OnUIShow(const yondo::ui::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;
    void OnUIClose() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceStars();
    void UpdateStars();
    void UpdateIdleHint(float dt);
    void UpdateGift(float dt);
    void DropPetals(engine::Ref<engine::GameObject> star);
    void ShowSoon(const char* what);
    engine::Ref<GameManager> Manager() const;
    LevelModule* Levels() const;
    int NowLevel() const;

    int starsShown_ = 3;
    std::vector<engine::Ref<engine::GameObject>> effects_;
    engine::Tween bankPulse_;  // the bank button's pulse while coins land in it
};

// The controller's services while the play screen is up: the economy's answers
// plus the screen's hints, gift button, piggy-bank counter and board scale.
class GameBoardServices : public EconomyBoardServices {
public:
    void AddBankMoney() override;
    void PlayPropGuide(int propHint) override;
    void ResetIdleHint() override;
    void StopPropHint() override;
    void HideGiftButton() override;
    void CloseAddBottleHint() override;
    void OnRestart() override;
    void ChangeScale(engine::GameObject& board, int rows, int bottles) override;
    void ShowWinDialog(int stars) override;  // the result screen
    // Every backdrop shows the controller's wallpaper.
    void RedrawWallpaper() override;
};

}  // namespace game
