// The home screen's code, in this order:
//   [SECTION] Opening
//   [SECTION] Shown, covered, uncovered
//   [SECTION] Every frame
//   [SECTION] Redraws
//   [SECTION] Buttons
//   [SECTION] Switches and the fold-out panel

#include "screens/MainBoard.h"

#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/Delegate.h"
#include "client/SUtility.h"
#include "client/Utility.h"
#include "economy/GameModule.h"
#include "economy/NotifyMark.h"
#include "economy/PlayerModule.h"
#include "economy/ShopModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/CommonRedPoint.h"
#include "screens/GameBoard.h"
#include "screens/LevelBoard.h"
#include "screens/ShopDialog.h"
#include "screens/WallPaper.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// Show assigns it, the home buttons go back to it, and OnDestroy clears it. It is empty until the
// board has been opened once.
yondo::ui::UIGroupPtr MainBoard::MainBoardUIGroup;

namespace {

// Looked up afresh at each use rather than kept, and null when the module is not there, so callers
// test it before reading.
GameModule* Game() {
    return Client::FindModule<GameModule>();
}

// Without a client, or with a client that has no configuration, the defaults stand in, so callers
// read switches without a null test. The reference points into the client's own object, so use it
// within the call and do not store it.
const ClientConfig& Config() {
    static const ClientConfig defaults;
    auto host = Client::Ins();
    return host && host->Config ? *host->Config : defaults;
}

// An empty control is passed over, so a template may leave out a button or picture and the redraws
// still run.
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

template <class C>
Ref<GameObject> ObjectOf(const Ref<C>& c) {
    // An empty control gives an empty object, which SetActive and bindObject then skip; redScan
    // goes through here because it is held as a component, not as an object.
    return c ? Ref<GameObject>(&c->GetGameObject()) : Ref<GameObject>();
}

bool Shown(const Ref<GameObject>& o) {
    return o && o->IsActiveSelf();
}

void Tip(const char* key) {
    yondo::ui::CommonTip::Show(yondo::LocalizedUtil::T(key));
}

// The snow shows over the holidays of the first season the game was out.
bool IsSnowSeason() {
    // The clock is read once, so both bounds are tested against the same moment. Both ends count
    // as inside.
    const DateTime now = SUtility::Now();
    return now >= SUtility::MakeDateTime(2020, 12, 16) &&
           now <= SUtility::MakeDateTime(2021, 1, 16);
}

// Coins a watched coin advert pays, and the cool-down it starts.
constexpr int kAdvertCoins = GameModule::ADS_REWARD_COIN;

}  // namespace

// [SECTION] Opening

void MainBoard::Register() {
    // Three fields of the board are red dots of this kind, so its component is registered along
    // with the board's own.
    CommonRedPoint::Register();
    // The quoted names are what the template's controls are matched by. Renaming a member is
    // harmless as long as its string stays, while changing a string cuts that control off.
    engine::ComponentRegistry::Register<MainBoard>("MainBoard")
        .Field("redSign", &MainBoard::redSign)
        .Field("redTurn", &MainBoard::redTurn)
        .Field("redScan", &MainBoard::redScan)
        .Field("txtColdTime", &MainBoard::txtColdTime)
        .Field("txtTime", &MainBoard::txtTime)
        .Field("txtLevel", &MainBoard::txtLevel)
        .Field("goMain", &MainBoard::goMain)
        .Field("goRemoveAds", &MainBoard::goRemoveAds)
        .Field("goRedPoint", &MainBoard::goRedPoint)
        .Field("goRedeem", &MainBoard::goRedeem)
        .Field("GoVip", &MainBoard::GoVip)
        .Field("GoShop", &MainBoard::GoShop)
        .Field("supportMoreBtn", &MainBoard::supportMoreBtn)
        .Field("btnFeedBack", &MainBoard::btnFeedBack)
        .Field("btnVideo", &MainBoard::btnVideo)
        .Field("togMusic", &MainBoard::togMusic)
        .Field("togSound", &MainBoard::togSound)
        .Field("goMusicOn", &MainBoard::goMusicOn)
        .Field("goMusicOff", &MainBoard::goMusicOff)
        .Field("goSoundOn", &MainBoard::goSoundOn)
        .Field("goSoundOff", &MainBoard::goSoundOff)
        .Field("rectOthers", &MainBoard::rectOthers)
        .Field("trsOthersIcon", &MainBoard::trsOthersIcon)
        .Field("rectWallpaper", &MainBoard::rectWallpaper)
        .Field("rectWallPaperPos2", &MainBoard::rectWallPaperPos2)
        .Field("iconBall", &MainBoard::iconBall)
        .Field("ballMovePos", &MainBoard::ballMovePos)
        .Field("rowBallTrans", &MainBoard::rowBallTrans)
        .Field("goBuyNewPlayerReward", &MainBoard::goBuyNewPlayerReward)
        .Field("goNewPlayLimitGift", &MainBoard::goNewPlayLimitGift)
        .Field("btnPlay", &MainBoard::btnPlay)
        .Field("btnCoin", &MainBoard::btnCoin)
        .Field("btnSign", &MainBoard::btnSign)
        .Field("btnTurn", &MainBoard::btnTurn)
        .Field("btnOthers", &MainBoard::btnOthers)
        .Field("btnSelectLevel", &MainBoard::btnSelectLevel)
        .Field("btnShop", &MainBoard::btnShop);
}

void MainBoard::Show() {
    MainBoardUIGroup = yondo::ui::ModMenu::CoverBoard(kTemplate);
}

// Connects the controls and puts the panel and wallpaper in their starting places. Work that must
// be repeated each time the board becomes visible belongs in OnEnable, otherwise a second showing
// would add listeners again.
void MainBoard::Awake() {
    auto bind = [this](const Ref<engine::Button>& button, void (MainBoard::*handler)()) {
        if (button) button->onClick.AddListener(*this, handler);
    };
    // For buttons held as plain objects: the Button is fetched from the object, and an object
    // without one ends at the null test in bind.
    auto bindObject = [&](const Ref<GameObject>& o, void (MainBoard::*handler)()) {
        if (o) bind(o->GetComponent<engine::Button>(), handler);
    };
    bind(btnPlay, &MainBoard::BtnPlay);
    bind(btnCoin, &MainBoard::BtnCoin);
    bind(btnVideo, &MainBoard::BtnAddCoin);
    bind(btnSign, &MainBoard::BtnSign);
    bind(btnTurn, &MainBoard::BtnTurn);
    bind(btnOthers, &MainBoard::BtnOthers);
    bind(btnSelectLevel, &MainBoard::BtnOpenSelectLevel);
    bind(btnShop, &MainBoard::BtnShopClick);
    bind(btnFeedBack, &MainBoard::BtnFeedBack);
    bindObject(goRedeem, &MainBoard::BtnRedeem);
    bindObject(goRemoveAds, &MainBoard::BtnRemoveAds);
    bindObject(ObjectOf(redScan), &MainBoard::BtnScan);
    bindObject(supportMoreBtn, &MainBoard::BtnMoreGame);
    bindObject(GoShop, &MainBoard::OnMarketBtnClick);
    bindObject(goBuyNewPlayerReward, &MainBoard::OnNewPlayRewardBtnClick);
    bindObject(GoVip, &MainBoard::OnVIPBtnClick);
    bindObject(goNewPlayLimitGift, &MainBoard::BtnLimitGift);

    // The switches start from the settings as they are.
    ReadSwitches();
    // Added after ReadSwitches, so setting the first values cannot reach the handlers and write
    // the volume or vibration back.
    if (togMusic) togMusic->onValueChanged.AddListener(*this, &MainBoard::OnMusicChanged);
    if (togSound) togSound->onValueChanged.AddListener(*this, &MainBoard::OnSoundChanged);

    // The panel starts folded away above its mask.
    if (rectOthers) {
        // The height is computed from the layout here, not taken as a constant, so the fold
        // distance follows the panel's real size. BtnOthers computes it the same way.
        const float h = engine::RectTransform::Compute(*rectOthers).rect.height;
        rectOthers->SetLocalPosition(rectOthers->GetLocalPosition() + Vec3{0, h, 0});
    }
    // Must agree with the position just set, because BtnOthers picks its direction from this flag
    // alone.
    isOthersOpen = false;
    SetActive(goMain, true);
    if (rectWallpaper && rectWallPaperPos2) {
        rectWallpaper->SetLocalPosition(rectWallPaperPos2->GetLocalPosition());
    }
}

void MainBoard::Start() {
    // The style trials of the result screens pick from these.
    if (GameModule* game = Game()) game->RefreshPaperlockList();
}

// Runs each time the board becomes visible. What it registers with the events, the configuration
// and the countdown is undone in OnDisable, so a new subscription here needs its removal there.
void MainBoard::OnEnable() {
    StartRoutine(VideoDotRoutine());
    BindMarks();
    // The shop's wallpaper, through the controller that draws it on the board too.
    const ShopModule* shop = Client::FindModule<ShopModule>();
    if (Ref<GameManager> gm = GameManager::Ins(); gm && shop) {
        // Copied before ChangeBGSistyle, which draws the id the controller holds; the other way
        // round the previous wallpaper would be drawn.
        gm->currentWallpaperID = shop->CurrentId(UnlockType::WallPaper);
    }
    ChangeBGSistyle();
    RestartBallTween();
    GameEvents::EventOnRefreshRemoveAds.Register(EventListener::Of(this, &MainBoard::RefreshInfo));
    if (auto host = Client::Ins(); host && host->Config) {
        // Removed before it is added, so the configuration's list does not gain a second entry if
        // the board is enabled again without a matching OnDisable.
        host->Config->OnChange.Remove(Delegate<void()>::Of(this, &MainBoard::RefreshConfig));
        host->Config->OnChange.Add(Delegate<void()>::Of(this, &MainBoard::RefreshConfig));
    }
    ShowSnow();
    SubscribeCountdown();
    // Uses the same PlayLevel as BtnPlay, so the number on the label is the level the button
    // starts.
    if (txtLevel) txtLevel->SetText(yondo::LocalizedUtil::T("MainBoard_Level_Text", PlayLevel()));
}

void MainBoard::OnDisable() {
    GameEvents::EventOnRefreshRemoveAds.Remove(EventListener::Of(this, &MainBoard::RefreshInfo));
    if (auto host = Client::Ins(); host && host->Config) {
        host->Config->OnChange.Remove(Delegate<void()>::Of(this, &MainBoard::RefreshConfig));
    }
    UnsubscribeCountdown();
    // Killing runs the tween's OnKill, which puts the ball back squashed on its tube, so the next
    // start begins from rest.
    BallTween.Kill();
}

void MainBoard::OnDestroy() {
    // Repeats the clean-up of OnDisable. A second pass is harmless for the countdown: the removal
    // loop stops at once when no entry is left.
    UnsubscribeCountdown();
    BallTween.Kill();
    // The group is dropped only if it still holds this very object. If Show has already stored the
    // group of a newer board, clearing it here would leave the home buttons with nothing to go
    // back to.
    if (MainBoardUIGroup && MainBoardUIGroup->Contains(GetGameObject())) MainBoardUIGroup.reset();
}

// Asks each feature for its mark anew. A hook that was not set and a hook that returns nothing
// both end as a null mark.
void MainBoard::BindMarks() {
    auto bind = [](const Ref<CommonRedPoint>& dot,
                   const std::function<std::shared_ptr<NotifyMark>()>& mark) {
        if (dot) dot->SetData(mark ? mark() : nullptr);
    };
    bind(redSign, SignMark);
    bind(redTurn, TurnMark);
    bind(redScan, ScanMark);
}

void MainBoard::ShowSnow() {
    if (Ref<GameManager> gm = GameManager::Ins()) SetActive(gm->snowFX, IsSnowSeason());
}

// The old tween is killed first, so its OnKill resets the ball before the new start values are
// set; done later, that reset would overwrite them.
void MainBoard::RestartBallTween() {
    BallTween.Kill();
    if (!iconBall || !ballMovePos || !rowBallTrans) return;
    // The ball rests squashed on its tube, springs up to the mark and drops back.
    const Vec3 rest = rowBallTrans->GetLocalPosition();
    iconBall->SetLocalPosition(rest);
    iconBall->SetLocalScale({1, 0.6f, 1});
    Ref<GameObject> ball = iconBall;
    BallTween = engine::Tweens::Sequence();
    // The move takes 1 second and the stretch from 0.6 to full height only the first 0.1, both
    // from time 0. Yoyo plays the pair backwards, so the ball squashes again in the last 0.1
    // second of the drop: 2 seconds for a whole hop, repeated without end.
    BallTween.Append(engine::Tweens::LocalMove(ball, ballMovePos->GetLocalPosition(), 1.0f))
        .Insert(0, engine::Tweens::Scale(ball, 1.0f, 0.1f))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(ball)
        .OnKill([ball, rest] {
            // The callback holds its own copies of the ball and the rest position and does not
            // touch the board. The test covers a ball that is gone by the time the tween is
            // killed.
            if (!ball) return;
            ball->SetLocalPosition(rest);
            ball->SetLocalScale({1, 0.6f, 1});
        });
}

void MainBoard::SubscribeCountdown() {
    // Shown, uncovered and enabled all subscribe: the refresh is in the list once.
    while (GameModule::RefreshTimeLeftGiftTime.Remove(this, &MainBoard::RefreshTime)) {
    }
    // The loop above has emptied the list of this board's entries, however many there were, so
    // exactly one is left after this line.
    GameModule::RefreshTimeLeftGiftTime.Add(this, &MainBoard::RefreshTime);
}

void MainBoard::UnsubscribeCountdown() {
    while (GameModule::RefreshTimeLeftGiftTime.Remove(this, &MainBoard::RefreshTime)) {
    }
}

// Endless, but each round suspends for VIDEO_DOT_INTERVAL, so it does not hold up the frame. The
// wait comes first: after the board is enabled the dot is first looked at 10 seconds later.
engine::Routine MainBoard::VideoDotRoutine() {
    for (;;) {
        co_await engine::WaitForSeconds(VIDEO_DOT_INTERVAL);
        RefreshVideoDot();
    }
}

// [SECTION] Shown, covered, uncovered

void MainBoard::OnUIShow(const yondo::ui::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    // The daily sign-in opens here by itself once it is built.
    GameEvents::EventOnRefreshCoinDiamond.Trigger();
    // The offers are decided before RefreshTime, which returns at once while the limited offer is
    // hidden. Called earlier, it would leave the countdown text undrawn until the next refresh.
    CheckNewPlayerReward();
    CheckTimeLimitReward();
    RefreshTime();
    Utility::Ads_ShowBanner();
    RefreshInfo();
    SubscribeCountdown();
}

void MainBoard::OnUIPause(bool cover) {
    UIBehaviour::OnUIPause(cover);
    GameEvents::EventOnRefreshCoinDiamond.Trigger();
}

void MainBoard::OnUIResume(bool fromCover) {
    UIBehaviour::OnUIResume(fromCover);
    CheckNewPlayerReward();
    CheckTimeLimitReward();
    RefreshTime();
    // Volume and vibration are kept outside this board, so the switches are read again instead of
    // being trusted to match from before it was covered.
    ReadSwitches();
    Utility::Ads_ShowBanner();
    GameEvents::EventOnRefreshCoinDiamond.Trigger();
    SubscribeCountdown();
}

void MainBoard::OnUIClose() {
    UnsubscribeCountdown();
    SingleUiBehaviour::OnUIClose();
}

// [SECTION] Every frame

void MainBoard::Update() {
    const GameModule* game = Game();
    if (txtColdTime) txtColdTime->SetText(SUtility::Kit_NumToTime(game ? game->AdsColdTime : 0));
    if (btnFeedBack) btnFeedBack->GetGameObject().SetActive(Config().SupportFeedback);
}

// [SECTION] Redraws

void MainBoard::RefreshInfo() {
    const ClientConfig& config = Config();
    const GameModule* game = Game();
    const PlayerModule* player = Client::FindModule<PlayerModule>();
    // Needs all of it at once: a client that is ready, purchases supported, adverts not yet
    // removed and a player who is not VIP. A missing player module counts as not VIP; a missing
    // game module hides the button.
    SetActive(goRemoveAds, Client::IsInited() && config.SupportIAP && game && !game->IsNoADS &&
                               !(player && player->IsVip()));
    SetActive(GoVip, config.SupportIAP);
    SetActive(GoShop, config.SupportIAP);
    SetActive(goRedeem, config.SupportCDKey);
    SetActive(supportMoreBtn, config.SupportMoreGame);
    SetActive(ObjectOf(redScan), config.SupportScan);
    // A button shown just now has no mark yet (its dot let go when it was hidden).
    if (IsActiveAndEnabled()) BindMarks();
}

void MainBoard::CheckNewPlayerReward() {
    const GameModule* game = Game();
    SetActive(goBuyNewPlayerReward, Config().SupportIAP && game && !game->IsBuyNewPlayReward() &&
                                        game->isNewPlayerShowMain());
}

// Decides whether the offer is shown, and sets its time before showing it. With purchases
// unsupported or the game module missing, the offer is hidden.
void MainBoard::CheckTimeLimitReward() {
    GameModule* game = Game();
    if (Config().SupportIAP && game && !game->IsTimeLimitRewardShow() &&
        !game->isFirstLimitShow()) {
        game->SetTimeLimitGiftTime();
        SetActive(goNewPlayLimitGift, true);
    } else {
        SetActive(goNewPlayLimitGift, false);
    }
}

void MainBoard::RefreshTime() {
    GameModule* game = Game();
    if (!game || !Config().SupportIAP || !Shown(goNewPlayLimitGift)) return;
    // For example, 90 left draws the time and keeps the offer, while 0 or less draws it one last
    // time and hides it. Later refreshes then return at the test above until CheckTimeLimitReward
    // shows the offer again.
    const std::int64_t left = game->GetRealTime();
    if (txtTime) txtTime->SetText(SUtility::Kit_NumToTime(static_cast<float>(left)));
    if (left <= 0) SetActive(goNewPlayLimitGift, false);
}

void MainBoard::RefreshVideoDot() {
    const GameModule* game = Game();
    const bool can = game && game->IsCanWatchVideo();
    // This only ever switches the button on. When no advert may play it is left as it is, and
    // BtnAddCoin answers a press with a tip; the dot follows both ways.
    if (can && btnVideo) btnVideo->SetInteractable(true);
    SetActive(goRedPoint, can);
}

void MainBoard::ChangeBGSistyle() {
    WallPaper::ChangeBGSistyle();
}

int MainBoard::PlayLevel() {
    const LevelModule* levels = Client::FindModule<LevelModule>();
    // Level 1 stands in when there is no level module, so the label and the play button still have
    // a number.
    if (!levels) return 1;
    // Past the last level (all won) play stays on the last one.
    const int level = levels->ClampLevel(levels->UnlockedLevel());
    const int playable = levels->PlayableLevel(level);
    // A result of 0 or less means no playable level was found, and the clamped level is used
    // instead.
    return playable > 0 ? playable : level;
}

// [SECTION] Buttons

void MainBoard::ComingSoon(const char* what) {
    engine::Log::Info("screens", std::string("MainBoard: ") + what + " is not built yet");
    Tip("UI_COMMON_COMING_SOON");
}

void MainBoard::BtnPlay() {
    // The level is stored before the game board opens, so it is already in place when that board
    // starts up.
    if (LevelModule* levels = Client::FindModule<LevelModule>()) levels->SetNowLevel(PlayLevel());
    GameBoard::Show();
}

void MainBoard::BtnCoin() {
    // With purchases supported the coin counter leads to the store; otherwise it works as a second
    // coin-advert button.
    if (Config().SupportIAP) {
        ComingSoon("the store");
        return;
    }
    BtnAddCoin();
}

void MainBoard::BtnAddCoin() {
    const GameModule* game = Game();
    // The test is made again at the press, since the dot and the button's state can be up to 10
    // seconds old.
    if (game && game->IsCanWatchVideo()) {
        PlayCoinAdvert();
    } else {
        Tip("UI_MAINBOARD_BTNADDDIAMOND");
    }
}

void MainBoard::PlayCoinAdvert() {
    Utility::Ads_ShowVideo(Utility::Tied(this, [] {
        // Looked up when the advert pays, not when it starts, because the two may be far apart;
        // with no module by then, nothing is paid and no tip is shown.
        GameModule* game = Game();
        if (!game) return;
        game->AddPlayerGold(kAdvertCoins);
        // Starts the cool-down that Update draws. It is set only here, after the coins are paid,
        // so an advert that pays nothing does not cost the player a wait.
        game->AdsColdTime = GameModule::ADS_COLDTIME;
        yondo::ui::CommonTip::Show(
            yondo::LocalizedUtil::T("AddDiamondDialog_OnUiShow", kAdvertCoins));
    }));
}

void MainBoard::BtnSign() {
    ComingSoon("the daily sign-in");
}

void MainBoard::BtnTurn() {
    ComingSoon("the lucky wheel");
}

void MainBoard::BtnRedeem() {
    // Codes are redeemed nowhere yet: the button answers nothing.
}

void MainBoard::BtnRemoveAds() {
    ComingSoon("advert removal");
}

void MainBoard::BtnScan() {
    ComingSoon("scan rewards");
}

void MainBoard::BtnMoreGame() {
    ComingSoon("more games");
}

void MainBoard::BtnOpenSelectLevel() {
    LevelBoard::Show();
}

void MainBoard::BtnShopClick() {
    ShopDialog::Show();
}

void MainBoard::OnMarketBtnClick() {
    ComingSoon("the store");
}

void MainBoard::OnNewPlayRewardBtnClick() {
    ComingSoon("the starter pack");
}

void MainBoard::OnVIPBtnClick() {
    ComingSoon("VIP");
}

void MainBoard::BtnLimitGift() {
    ComingSoon("the time-limited pack");
}

void MainBoard::BtnFeedBack() {
    ComingSoon("the about page");
}

// [SECTION] Switches and the fold-out panel

void MainBoard::ReadSwitches() {
    Ref<yondo::ui::AudioManager> audio = yondo::ui::AudioManager::Ins();
    // Any volume above 0 counts as on, and a missing player or audio manager counts as off. Only
    // the music volume is asked, though the switch sets the effects volume too.
    const bool music = audio && audio->MusicPlayer && audio->MusicPlayer->GetVol() > 0;
    const bool vibrate = GameManager::IsVibrate();
    if (togMusic) togMusic->SetIsOn(music, false);
    if (togSound) togSound->SetIsOn(vibrate, false);
    // The music switch wears the sound pictures and the vibration switch the music
    // ones: the names come from the first layout.
    SetActive(goSoundOn, music);
    SetActive(goSoundOff, !music);
    SetActive(goMusicOn, vibrate);
    SetActive(goMusicOff, !vibrate);
}

// One switch sets both players to 1 or 0, so a volume in between is not restored when sound is
// switched back on.
void MainBoard::OnMusicChanged(bool on) {
    if (Ref<yondo::ui::AudioManager> audio = yondo::ui::AudioManager::Ins()) {
        const float volume = on ? 1.0f : 0.0f;
        if (audio->MusicPlayer) audio->MusicPlayer->SetVol(volume);
        if (audio->SfxPlayer) audio->SfxPlayer->SetVol(volume);
    }
    SetActive(goSoundOn, on);
    SetActive(goSoundOff, !on);
}

void MainBoard::OnSoundChanged(bool on) {
    GameManager::SetIsVibrate(on);
    SetActive(goMusicOn, on);
    SetActive(goMusicOff, !on);
}

void MainBoard::BtnOthers() {
    ReadSwitches();
    if (rectOthers) {
        const float h = engine::RectTransform::Compute(*rectOthers).rect.height;
        // The targets are absolute local positions: open is the origin, folded is one panel height
        // above it. With a height of 300, a press on the folded panel slides it to 0 and turns the
        // icon to -90 degrees; the next press slides it to 300 and turns the icon back to 0.
        const Vec3 to = isOthersOpen ? Vec3{0, h, 0} : Vec3{0, 0, 0};
        engine::Tweens::LocalMove(rectOthers, to, 0.5f);
    }
    if (trsOthersIcon) {
        engine::Tweens::LocalRotate(trsOthersIcon, {0, 0, isOthersOpen ? 0.0f : -90.0f}, 0.5f);
    }
    // Flipped last, because both tweens above read the old state. It changes at the press, not
    // when the slide ends, so a quick second press heads back from wherever the panel is.
    isOthersOpen = !isOthersOpen;
}

}  // namespace game
