#pragma once
// MainBoard: the home screen ("UI/MainBoard", opened with Cover on ModMenu when
// start-up ends, and kept under every other screen). It carries the play button
// (on the level play would start), the coin counter with its coin-advert button
// and cool-down, the buttons of every feature (daily sign-in, lucky wheel, scan,
// redeem, feedback on the left; the offers, remove-ads, store, more games and VIP
// on the right; level list and style shop beside play), a fold-out panel with the
// music and vibration switches, the wallpaper chosen in the shop, and a ball
// that keeps hopping out of its tube.
//
//   MainBoard::Show();                                      // start-up
//   menu->BackTo(MainBoard::MainBoardUIGroup, true);        // every "home" button
//
// Red dots (CommonRedPoint) on the sign-in, wheel and scan buttons follow their
// features' marks; they are bound again whenever the board becomes visible. The
// board shows the time-limited offer's countdown: it subscribes to the economy's
// refresh once, however often it is shown or uncovered, and leaves when it is
// hidden or destroyed, so playing level after level never piles up subscribers.
//
// Features not built yet answer their buttons with the "coming soon" tip.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/ui_stack/UIBehaviour.h"
#include "framework/ui_stack/UIStack.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class CommonRedPoint;
class NotifyMark;

class MainBoard : public yondo::ui::SingleUiBehaviour<MainBoard> {
public:
    static constexpr const char* kTemplate = "UI/MainBoard";
    // Seconds between two looks at whether a coin advert may be offered.
    static constexpr float VIDEO_DOT_INTERVAL = 10.0f;

    static void Register();
    // Covers the screen with the board and keeps its group for the home buttons.
    static void Show();
    static yondo::ui::UIGroupPtr MainBoardUIGroup;

    // The features' marks behind the red dots, asked each time the board becomes
    // visible; none (the feature is not there) hides the dot. Set where the
    // modules are put together.
    static inline std::function<std::shared_ptr<NotifyMark>()> SignMark;
    static inline std::function<std::shared_ptr<NotifyMark>()> TurnMark;
    static inline std::function<std::shared_ptr<NotifyMark>()> ScanMark;

    // Controls, bound by the template
    engine::Ref<CommonRedPoint> redSign, redTurn, redScan;
    engine::Ref<engine::Text> txtColdTime, txtTime, txtLevel;
    engine::Ref<engine::GameObject> goMain, goRemoveAds, goRedPoint, goRedeem, GoVip, GoShop,
        supportMoreBtn;
    engine::Ref<engine::Button> btnFeedBack, btnVideo;
    engine::Ref<engine::Toggle> togMusic, togSound;
    engine::Ref<engine::GameObject> goMusicOn, goMusicOff, goSoundOn, goSoundOff;
    engine::Ref<engine::GameObject> rectOthers, trsOthersIcon;
    engine::Ref<engine::GameObject> rectWallpaper, rectWallPaperPos2;
    engine::Ref<engine::GameObject> iconBall, ballMovePos, rowBallTrans;
    engine::Ref<engine::GameObject> goBuyNewPlayerReward, goNewPlayLimitGift;
    // Buttons whose handlers the board binds (the others are the objects above).
    engine::Ref<engine::Button> btnPlay, btnCoin, btnSign, btnTurn, btnOthers, btnSelectLevel,
        btnShop;

    // State
    bool isOthersOpen = false;
    engine::Sequence BallTween;

    // Button handlers
    void BtnPlay();
    void BtnCoin();
    void BtnAddCoin();
    void BtnSign();
    void BtnTurn();
    void BtnRedeem();
    void BtnOthers();
    void BtnRemoveAds();
    void BtnScan();
    void BtnMoreGame();
    void BtnOpenSelectLevel();
    void BtnShopClick();
    void OnMarketBtnClick();
    void OnNewPlayRewardBtnClick();
    void OnVIPBtnClick();
    void BtnLimitGift();
    void BtnFeedBack();

    // Redraws
    // The buttons that depend on the configuration, advert removal and VIP.
    void RefreshInfo();
    void RefreshConfig() { RefreshInfo(); }
    void CheckNewPlayerReward();
    void CheckTimeLimitReward();
    // The time-limited offer's countdown; hides the offer once its time is up.
    void RefreshTime();
    // The coin-advert button's dot, and the button itself once an advert may play.
    void RefreshVideoDot();
    // Shows the wallpaper the game controller holds (the shop's choice).
    void ChangeBGSistyle();
    // The level the play button starts: the highest unlocked one, kept on the last
    // level once the catalogue is finished.
    static int PlayLevel();

    void OnUIShow(const yondo::ui::UIArgs& args) override;
    void OnUIPause(bool cover) override;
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
    void OnMusicChanged(bool on);
    void OnSoundChanged(bool on);
    void ReadSwitches();
    void RestartBallTween();
    void SubscribeCountdown();
    void UnsubscribeCountdown();
    void BindMarks();
    void ShowSnow();
    void PlayCoinAdvert();
    engine::Routine VideoDotRoutine();
    static void ComingSoon(const char* what);
};

}  // namespace game
