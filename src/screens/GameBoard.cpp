// The play screen's code, in this order:
//   [SECTION] Opening
//   [SECTION] Every frame
//   [SECTION] Redraws
//   [SECTION] Prop buttons
//   [SECTION] Hints
//   [SECTION] Effects
//   [SECTION] The controller's side

#include "screens/GameBoard.h"

#include <algorithm>
#include <memory>
#include <string>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/Delegate.h"
#include "client/Utility.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/render/CanvasSpace.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/localization/UResources.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardTemplates.h"
#include "puzzle/BottleManager.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/GamePauseDialog.h"
#include "screens/GameWinDialog.h"
#include "screens/LevelBoard.h"
#include "screens/WallPaper.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// Shared by all instances: the group made by the latest Show. OnDestroy clears it only if it holds
// the screen being destroyed.
yondo::ui::UIGroupPtr GameBoard::GameBoardUIGroup;

namespace {

GameModule* Game() {
    return Client::FindModule<GameModule>();
}

PlayerModule* Player() {
    return Client::FindModule<PlayerModule>();
}

const ClientConfig& Config() {
    // Static, so the returned reference stays valid when no host runs. A host's own config belongs
    // to that host, so callers use the reference within one call and do not store it.
    static const ClientConfig defaults;
    auto host = Client::Ins();
    return host && host->Config ? *host->Config : defaults;
}

void SetActive(const Ref<GameObject>& o, bool on) {
    // Scene fields may be left unset, so this helper and the next ignore a null handle and callers
    // need no check.
    if (o) o->SetActive(on);
}

void SetText(const Ref<engine::Text>& t, const std::string& text) {
    if (t) t->SetText(text);
}

// The centre of a UI object in canvas pixels.
Vec3 CanvasCentre(const Ref<GameObject>& o) {
    // With no object the middle of the canvas stands for it, unlike a zero vector, which would be
    // a corner.
    if (!o) return {engine::canvas::kWidth / 2, engine::canvas::kHeight / 2, 0};
    const engine::Rect r = engine::RectTransform::Compute(*o).CanvasBounds();
    return {r.CenterX(), r.CenterY(), 0};
}

// The free band for the board, canvas pixels from the bottom: above the prop
// buttons, below the top bar and the countdown.
constexpr float kBandBottom = 235.0f;
constexpr float kBandTop = 1010.0f;
// Board scale per row count, times kBaseScale, the size at which three rows
// of tubes with their lift points just fill the band.
constexpr float kRowScale[3] = {1.5f, 1.3f, 1.05f};
// One row gives 0.38 * 1.5 = 0.57, two give 0.494 and three 0.399.
constexpr float kBaseScale = 0.38f;

}  // namespace

// [SECTION] Opening

void GameBoard::Register() {
    RegisterBoardComponents();  // the rows of the board transform
    // The strings are the registered names and are separate from the C++ identifiers, so renaming
    // a member does not rename its entry. A new scene reference needs both a member and a line
    // here.
    engine::ComponentRegistry::Register<GameBoard>("GameBoard")
        .Field("transMain", &GameBoard::transMain)
        .Field("TxtTitle", &GameBoard::TxtTitle)
        .Field("sliTime", &GameBoard::sliTime)
        .Field("goStars", &GameBoard::goStars)
        .Field("btnBack", &GameBoard::btnBack)
        .Field("transformBtn", &GameBoard::transformBtn)
        .Field("autoFinishBtn", &GameBoard::autoFinishBtn)
        .Field("btnBottle", &GameBoard::btnBottle)
        .Field("revokeNUm", &GameBoard::revokeNUm)
        .Field("transNum", &GameBoard::transNum)
        .Field("magicNum", &GameBoard::magicNum)
        .Field("revokeLock", &GameBoard::revokeLock)
        .Field("transLock", &GameBoard::transLock)
        .Field("autoLock", &GameBoard::autoLock)
        .Field("goRevoke", &GameBoard::goRevoke)
        .Field("goTrans", &GameBoard::goTrans)
        .Field("goAuto", &GameBoard::goAuto)
        .Field("addBottle", &GameBoard::addBottle)
        .Field("bottleAds", &GameBoard::bottleAds)
        .Field("bottleTimes", &GameBoard::bottleTimes)
        .Field("bottleNum", &GameBoard::bottleNum)
        .Field("bottleVipTimes", &GameBoard::bottleVipTimes)
        .Field("bottleVipNum", &GameBoard::bottleVipNum)
        .Field("BankMoney", &GameBoard::BankMoney)
        .Field("btnBank", &GameBoard::btnBank)
        .Field("btnWithdraw", &GameBoard::btnWithdraw)
        .Field("btnLevel", &GameBoard::btnLevel)
        .Field("gamePauseBtn", &GameBoard::gamePauseBtn)
        .Field("btnMore", &GameBoard::btnMore)
        .Field("btnGift", &GameBoard::btnGift)
        .Field("transGiftStartPos", &GameBoard::transGiftStartPos)
        .Field("GoVip", &GameBoard::GoVip)
        .Field("imgAd", &GameBoard::imgAd)
        .Field("guidefingerPOS", &GameBoard::guidefingerPOS)
        .Field("guidefingerPOS1", &GameBoard::guidefingerPOS1)
        .Field("guidefingerPOS2", &GameBoard::guidefingerPOS2)
        .Field("guidefingerPOS3", &GameBoard::guidefingerPOS3);
}

void GameBoard::Show() {
    GameBoardUIGroup = yondo::ui::ModMenu::CoverBoard(kTemplate);
}

Ref<GameManager> GameBoard::Manager() const {
    return GameManager::Ins();
}

LevelModule* GameBoard::Levels() const {
    return Client::FindModule<LevelModule>();
}

int GameBoard::NowLevel() const {
    const LevelModule* levels = Levels();
    // Level 1 stands in when no level module is running, so the unlock checks still have a number
    // to compare.
    return levels ? levels->NowLevel() : 1;
}

void GameBoard::Awake() {
    // The controller and its spawners live in the scene beside the menu.
    if (!GameManager::Ins()) {
        // Made just once: a later screen finds the controller alive and reuses it, which is why
        // OnDestroy has to clear what it still holds. When GameManager is added, the four others
        // already sit on the same object.
        Ref<GameObject> managers = GetScene().Create("GameManager");
        managers->AddComponent<BallManager>();
        managers->AddComponent<BottleManager>();
        managers->AddComponent<EffectManager>();
        managers->AddComponent<CommandManager>();
        managers->AddComponent<GameManager>();
    }
    // Skips buttons the scene does not have. Passing this screen to AddListener ties the handler
    // to it.
    auto bind = [this](const Ref<engine::Button>& button, void (GameBoard::*handler)()) {
        if (button) button->onClick.AddListener(*this, handler);
    };
    bind(btnBottle, &GameBoard::OnAddBottleClick);
    bind(btnBack, &GameBoard::OnRevokeClick);
    bind(transformBtn, &GameBoard::OnTransformClick);
    bind(autoFinishBtn, &GameBoard::OnAutoFinishClick);
    bind(btnGift, &GameBoard::OnGiftClick);
    if (btnLevel) btnLevel->onClick.AddListener(*this, [] { LevelBoard::Show(); });
    if (btnWithdraw) btnWithdraw->onClick.AddListener(*this, [this] { ShowSoon("piggy"); });
    if (btnBank) btnBank->onClick.AddListener(*this, [this] { ShowSoon("piggy"); });
    if (gamePauseBtn) gamePauseBtn->onClick.AddListener(*this, [] { GamePauseDialog::Show(); });
    // The publisher's page opens through the native side, which comes later.
    if (btnMore) btnMore->onClick.AddListener(*this, [this] { ShowSoon("more games"); });
    if (GoVip) {
        if (auto vip = GoVip->GetComponent<engine::Button>()) {
            vip->onClick.AddListener(*this, &GameBoard::ClickVip);
        }
    }

    // These two are heard from Awake until the screen closes, so also while it is covered. The
    // prop event differs: it is registered in OnEnable and removed in OnDisable.
    GameModule::EventOnWin.Register(EventListener::Of(this, &GameBoard::RefreshAddBottleBtn));
    GameModule::EventOnLevelTitle.Register(EventListener::Of(this, &GameBoard::RefreshLevelTitle));

    PlaceStars();
    // Both flags true means the idle clock is counting. Both false is a request to restart it,
    // which UpdateIdleHint carries out on its next pass and answers by setting them true again.
    isEndGuide = isShowGuide = true;
    intervalTime = 0;
    isStart = true;
    const PlayerModule* player = Player();
    // Shown only when purchases are supported and the player is not known to be a VIP; a missing
    // PlayerModule counts as not a VIP.
    SetActive(GoVip, Config().SupportIAP && !(player && player->IsVip()));
}

void GameBoard::PlaceStars() {
    // The first star is needed even to place the others, since its holder supplies the height for
    // all three.
    if (!sliTime || goStars.empty() || !goStars[0]) return;
    const float w = engine::RectTransform::Compute(sliTime->GetGameObject()).rect.width;
    // Fractions of the time bar's width: on a bar 400 wide the holders go to x = 80, 200 and 320.
    const float shares[3] = {1.0f / 5, 1.0f / 2, 4.0f / 5};
    Ref<GameObject> firstParent = goStars[0]->GetParent();
    const float y = firstParent ? firstParent->GetLocalPosition().y : 0;
    for (size_t i = 0; i < goStars.size() && i < 3; ++i) {
        if (!goStars[i]) continue;
        Ref<GameObject> holder = goStars[i]->GetParent();
        // Holders are anchored at the bar's left edge.
        if (holder) holder->SetLocalPosition({w * shares[i], y, 0});
    }
}

void GameBoard::OnUIShow(const yondo::ui::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    Utility::Ads_HideBanner();  // no banner while a level is played
    // Goes through the event, so RefreshLevelTitle runs by way of its listener from Awake. That
    // also brings the extra-bottle button back and clears the controller's isGet.
    GameModule::EventOnLevelTitle.Trigger();
    GameModule::EventRefreshProp.Trigger();
    // A missing button becomes an empty handle, which SetActive ignores.
    SetActive(btnMore ? Ref<GameObject>(&btnMore->GetGameObject()) : Ref<GameObject>(),
              Config().SupportMoreGame);
    Ref<GameManager> gm = Manager();
    if (gm) SetActive(gm->snowFX, false);

    // The hint hand, hidden until a hint plays.
    if (guidefingerPOS && !guideFingerRedDot) {
        // Created once and kept for later shows. Both the idle hint and the prop guide move this
        // one dot between parents, so neither may assume where the other left it.
        guideFingerRedDot = yondo::UResources::Instantiate("Item/Guide/FingerDot", guidefingerPOS);
        if (guideFingerRedDot) {
            guideFingerRedDot->SetLocalScale(Vec3::One());
            guideFingerRedDot->SetLocalPosition({});
            guideFingerRedDot->SetName("Finger");
            guideFingerRedDot->SetActive(false);
            // The first child is the hand picture; a template without children leaves guideFinger
            // null, and its users check for that.
            if (guideFingerRedDot->GetChildCount() > 0)
                guideFinger = guideFingerRedDot->GetChild(0);
        }
    }

    // The prop tutorial dialogs, the extra-bottle offer and the tutorial board
    // join here when they are built; the board opens straight to play.
    InitData();
}

void GameBoard::PlayLevel() {
    // Despite its name the flag means that the wait for the gift button is running. UpdateGift
    // clears it when the button appears, and showGift holds the seconds waited so far.
    IsGiftFlying = true;
    showGift = 0;
    intervalTime = 0;
    if (btnGift) btnGift->GetGameObject().SetActive(false);
    InitData();
    GameModule::EventOnLevelTitle.Trigger();
    GameModule::EventRefreshProp.Trigger();
}

void GameBoard::InitData() {
    Ref<GameManager> gm = Manager();
    if (!gm) {
        engine::Log::Error("screens", "GameBoard: no game controller in the scene");
        return;
    }
    // Installed before Init, so requests the controller makes while building the level, such as
    // scaling the board, already reach this screen. The controller owns the object, and each call
    // here replaces the previous one.
    gm->SetServices(std::make_unique<GameBoardServices>());
    // A level that cannot be built is logged and leaves the screen open; the bank amount is still
    // drawn.
    if (!gm->Init(transMain, false, false)) {
        engine::Log::Error("screens",
                           "GameBoard: level " + std::to_string(NowLevel()) + " cannot be built");
    }
    RefreshBankGetMoney();
}

void GameBoard::OnEnable() {
    GameModule::EventRefreshProp.Register(EventListener::Of(this, &GameBoard::ReFreshPropCount));
    // The countdown runs while this is true. OnDisable turns it off, so each return to the screen
    // lets the time go on, and the idle clock starts from zero.
    if (LevelModule* levels = Levels()) levels->IsLevelStart = true;
    intervalTime = 0;
}

void GameBoard::OnDisable() {
    GameModule::EventRefreshProp.Remove(EventListener::Of(this, &GameBoard::ReFreshPropCount));
    // Covered by another board: the countdown waits.
    if (LevelModule* levels = Levels()) levels->IsLevelStart = false;
}

void GameBoard::Start() {
    ChangeGameStyle();
    ReFreshPropCount();
}

void GameBoard::OnUIResume(bool fromCover) {
    UIBehaviour::OnUIResume(fromCover);
    Utility::Ads_HideBanner();
    // Prop changes were not heard while the screen was disabled, so the counts are read again
    // here, and the bank amount with them.
    ReFreshPropCount();
    RefreshBankGetMoney();
}

void GameBoard::OnUIClose() {
    // OnDestroy removes the first two again, for a screen destroyed without being closed. Removal
    // must therefore accept a listener that is already gone.
    GameModule::EventOnWin.Remove(EventListener::Of(this, &GameBoard::RefreshAddBottleBtn));
    GameModule::EventOnLevelTitle.Remove(EventListener::Of(this, &GameBoard::RefreshLevelTitle));
    GameModule::EventRefreshProp.Remove(EventListener::Of(this, &GameBoard::ReFreshPropCount));
    if (LevelModule* levels = Levels()) levels->IsLevelStart = false;
    SingleUiBehaviour::OnUIClose();
}

void GameBoard::OnDestroy() {
    GameModule::EventOnWin.Remove(EventListener::Of(this, &GameBoard::RefreshAddBottleBtn));
    GameModule::EventOnLevelTitle.Remove(EventListener::Of(this, &GameBoard::RefreshLevelTitle));
    // Both sequences move the guide dot and the prop guide loops without end, so they are stopped
    // with the screen.
    seq.Kill();
    guideTweenSeq.Kill();
    // The controller outlives this screen and would keep handles to its balls and bottles. The
    // board check matters when a newer screen has already set up its own board: its lists must not
    // be emptied by the old one.
    if (Ref<GameManager> gm = Manager(); gm && gm->GetBoard() == transMain) {
        gm->bottlesList.clear();
        gm->ballsList.clear();
        gm->res = 0;
    }
    // Show may have stored a newer group by now; only the one holding this screen is dropped.
    if (GameBoardUIGroup && GameBoardUIGroup->Contains(GetGameObject())) GameBoardUIGroup.reset();
}

// [SECTION] Every frame

void GameBoard::Update() {
    const LevelModule* levels = Levels();
    // The bar shows the share of time left: with half of LEVEL_TIME remaining it stands at 0.5.
    if (levels && sliTime) sliTime->SetValue(levels->LeftOverTime / LevelModule::LEVEL_TIME, false);
    UpdateStars();
    UpdateIdleHint(GetEngine().GetTime().deltaTime);
    UpdateGift(GetEngine().GetTime().deltaTime);
    // Drops handles of icons and petals that have been destroyed, or the list would grow with each
    // burst.
    std::erase_if(effects_, [](const Ref<GameObject>& o) { return !o; });
}

void GameBoard::UpdateStars() {
    const LevelModule* levels = Levels();
    if (!levels) return;
    const float left = levels->LeftOverTime;
    // The comparisons are strict, so a star is lost at exactly its limit: with LeftOverTime equal
    // to STARS_3_TIME, two remain. The highest limit has to be tested first, since a time above it
    // is above the lower ones too.
    const int n = left > LevelModule::STARS_3_TIME   ? 3
                  : left > LevelModule::STARS_2_TIME ? 2
                  : left > LevelModule::STARS_1_TIME ? 1
                                                     : 0;
    for (int i = 0; i < static_cast<int>(goStars.size()); ++i) {
        const Ref<GameObject>& star = goStars[static_cast<size_t>(i)];
        if (!star) continue;
        const bool show = i < n;
        // Asked before SetActive below, while the star still shows its old state. That catches the
        // one frame in which it goes out; later frames find it inactive and drop nothing.
        if (star->IsActiveSelf() && !show) DropPetals(star);
        star->SetActive(show);
    }
    starsShown_ = n;
}

void GameBoard::UpdateIdleHint(float dt) {
    Ref<GameManager> gm = Manager();
    if (!gm) return;
    // While isGet is set no idle hint runs. If a reset was requested, the hint is closed once;
    // isEndGuide then turns true, which keeps this branch from repeating the work.
    if (gm->isGet) {
        if (!isEndGuide && !isShowGuide) {
            intervalTime = 0;
            isEndGuide = true;
            isShowGuide = false;
            CloseBottleAddGuide();
        }
        return;
    }
    const ClientConfig& config = Config();
    const int level = NowLevel();
    // On the unlock levels PlayPronGuide may be using the same dot, so the idle hint stays out of
    // its way. The return comes before the clock advances, so no waiting time builds up on these
    // levels or on levels 1 to 3.
    if (level == config.transform_rune_unlock || level == config.back_rune_unlock ||
        level == config.seek_rune_unlock || level < 4 || !isStart) {
        return;
    }
    intervalTime += dt;
    if (isEndGuide || isShowGuide) {
        // The clock returns to zero as the hint starts, so an idle player sees it again after each
        // further BOTTLE_SHOW_TIME.
        if (intervalTime >= BOTTLE_SHOW_TIME) {
            isShowGuide = true;
            if (isEndGuide) {
                intervalTime = 0;
                StartAddBottleGuide();
            }
        }
    } else {
        // Both flags false: a reset was requested. The clock restarts, a hint on screen is closed,
        // and counting resumes on the next frame.
        intervalTime = 0;
        isEndGuide = isShowGuide = true;
        CloseBottleAddGuide();
    }
}

void GameBoard::UpdateGift(float dt) {
    if (!IsGiftFlying) return;
    showGift += dt;
    // Frame times are summed, so the button appears on the first frame at which the total reaches
    // the setting: with 30, after about 30 seconds.
    if (showGift < static_cast<float>(Config().game_rev_gift)) return;
    showGift = 0;
    IsGiftFlying = false;
    if (btnGift) {
        Ref<GameObject> gift(&btnGift->GetGameObject());
        // Moved back to its starting point before it is shown, so it does not flash up elsewhere.
        if (transGiftStartPos) gift->SetLocalPosition(transGiftStartPos->GetLocalPosition());
        gift->SetActive(true);
    }
}

void GameBoard::OnGiftClick() {
    ShowSoon("diamond");
    // Starts the next wait. showGift needs no reset here, since UpdateGift set it to zero when it
    // showed the button.
    IsGiftFlying = true;
    if (btnGift) {
        Ref<GameObject> gift(&btnGift->GetGameObject());
        gift->SetActive(false);
        if (transGiftStartPos) gift->SetLocalPosition(transGiftStartPos->GetLocalPosition());
    }
}

// [SECTION] Redraws

void GameBoard::ReFreshPropCount() {
    const ClientConfig& config = Config();
    const int level = NowLevel();
    // Each lock and its button are opposites split at the unlock level. With an unlock level of 8,
    // level 7 shows the lock and level 8 already shows the button.
    SetActive(revokeLock, level < config.back_rune_unlock);
    SetActive(transLock, level < config.transform_rune_unlock);
    SetActive(autoLock, level < config.seek_rune_unlock);
    SetActive(goRevoke, level >= config.back_rune_unlock);
    SetActive(goTrans, level >= config.transform_rune_unlock);
    SetActive(goAuto, level >= config.seek_rune_unlock);

    GameModule* game = Game();
    // An empty stock shows a plus sign in place of 0: a count of 3 reads "3", and 0 or less reads
    // as the plus.
    auto stock = [](int n) { return n <= 0 ? std::string("\u271A") : std::to_string(n); };
    if (game) {
        SetText(revokeNUm, stock(game->PropRevokeNum()));
        SetText(magicNum, stock(game->PropMagicNum()));
        SetText(transNum, stock(game->PropTransNum()));
    }
    const std::string infinite = "\u221E";
    // Must follow the stock texts, because it overwrites one of them. On its unlock level a prop
    // is free, as the click handlers take nothing from the stock there.
    if (level == config.back_rune_unlock) {
        SetText(revokeNUm, infinite);
    } else if (level == config.seek_rune_unlock) {
        SetText(magicNum, infinite);
    } else if (level == config.transform_rune_unlock) {
        SetText(transNum, infinite);
    }

    // Without GameModule the locks and the infinity sign are still drawn; only the bottle button
    // keeps its old state.
    if (!game) return;
    const PlayerModule* player = Player();
    // The same order as SpendExtraBottle, so the button shows the stock that the next click will
    // use. A VIP whose daily bottles are gone is treated like anyone else: 2 bought bottles show
    // the count, 0 show addBottle and bottleAds.
    if (player && player->IsVip() && game->PropBottleVipNum() > 0) {
        SetActive(bottleVipTimes, true);
        SetText(bottleVipNum, std::to_string(game->PropBottleVipNum()));
        SetActive(bottleTimes, false);
        SetActive(addBottle, false);
        SetActive(bottleAds, false);
    } else {
        SetActive(bottleVipTimes, false);
        const int bought = game->PropBottleNum();
        SetActive(addBottle, bought <= 0);
        SetActive(bottleAds, bought <= 0);
        SetActive(bottleTimes, bought > 0);
    }
    SetText(bottleNum, std::to_string(game->PropBottleNum()));
}

void GameBoard::RefreshBankGetMoney() {
    if (GameModule* game = Game()) SetText(BankMoney, std::to_string(game->AddBankMoneyNum()));
}

void GameBoard::RefreshLevelTitle() {
    SetText(TxtTitle,
            yondo::LocalizedUtil::T("GameBoard_Level") + " " + std::to_string(NowLevel()));
    // A new title means a new level, so the extra bottle is offered again.
    RefreshAddBottleBtn();
    SetActive(imgAd, false);
}

void GameBoard::RefreshAddBottleBtn() {
    if (btnBottle) btnBottle->GetGameObject().SetActive(true);
    // With isGet false the idle hint may count again, see UpdateIdleHint.
    if (Ref<GameManager> gm = Manager()) gm->isGet = false;
}

void GameBoard::ChangeGameStyle() {
    Ref<GameManager> gm = Manager();
    if (!gm) return;
    for (const Ref<Ball>& ball : gm->ballsList) {
        // Initialised again with the colour it already has, so only the look changes and the
        // puzzle stays as it is.
        if (ball) ball->Init(ball->ColorNum());
    }
    for (const Ref<Bottle>& bottle : gm->bottlesList) {
        if (bottle) bottle->BottleStyleChange();
    }
}

void GameBoard::ChangeScale(int rows) {
    if (!transMain || rows < 1) return;
    // More than three rows use the three-row scale; the early return above keeps the index from
    // going below zero.
    const int r = std::min(rows, 3);
    const float s = kBaseScale * kRowScale[r - 1];
    transMain->SetLocalScale({s, s, 1});
    // The band's middle is (235 + 1010) / 2 = 622.5 pixels from the bottom. Taking off half the
    // canvas height measures it from the centre: on a canvas 1280 high that is -17.5. The division
    // below turns pixels into the board's own units.
    const float middle = (kBandBottom + kBandTop) / 2 - engine::canvas::kHeight / 2;
    transMain->SetLocalPosition({0, middle / engine::canvas::kPixelsPerUnit, 0});
}

// [SECTION] Prop buttons

void GameBoard::ShowSoon(const char* what) {
    engine::Log::Info("screens", std::string("GameBoard: ") + what + " is not built yet");
    // Through the services when there is a controller, so the tip takes the same path as the
    // board's tips; otherwise straight to the widget. The text in `what` goes only to the log.
    if (Ref<GameManager> gm = Manager()) {
        gm->GetServices().ShowTip("UI_COMMON_COMING_SOON");
    } else {
        yondo::ui::CommonTip::Show(yondo::LocalizedUtil::T("UI_COMMON_COMING_SOON"));
    }
}

void GameBoard::OnRevokeClick() {
    Ref<GameManager> gm = Manager();
    if (!gm) return;
    const ClientConfig& config = Config();
    const int level = NowLevel();
    const int unlock = config.back_rune_unlock;
    // Pressing the button ends the tutorial that points at it, before the undo is tried.
    if (level == unlock && IsPronGuidePlaying()) StopPronGuide();
    if (level < unlock) {
        gm->GetServices().ShowTip("UI_GAMEBOARD_CONTENT_PROP_REVOKE", std::to_string(unlock));
        return;
    }
    GameModule* game = Game();
    // On the unlock level an undo is free and works without GameModule. Above it the stock is
    // needed, so without the module the click does nothing.
    if (level == unlock) {
        if (!gm->Undo()) {
            gm->GetServices().ShowTip("UI_GAMEBOARD_ONREVOKECLICK");
            return;
        }
    } else {
        if (!game) return;
        if (game->PropRevokeNum() <= 0) {
            ShowSoon("the undo purchase dialog");
            return;
        }
        // The undo comes before the payment: with 3 in stock a successful one leaves 2, while one
        // with nothing to take back shows a tip and leaves 3.
        if (!gm->Undo()) {
            gm->GetServices().ShowTip("UI_GAMEBOARD_ONREVOKECLICK");
            return;
        }
        game->SetPropRevokeNum(game->PropRevokeNum() - 1);
    }
    gm->GetServices().SendStat("UseBackRune",
                               {{"level", std::to_string(level)},
                                {"have", std::to_string(game ? game->PropRevokeNum() : 0)}});
}

void GameBoard::OnTransformClick() {
    Ref<GameManager> gm = Manager();
    if (!gm) return;
    const int level = NowLevel();
    const int unlock = Config().transform_rune_unlock;
    if (level == unlock && IsPronGuidePlaying()) StopPronGuide();
    // Three cases follow from the level. With an unlock level of 8, level 7 only gets a tip naming
    // the 8, level 8 shuffles free of charge, and level 9 takes one from the stock.
    if (level < unlock) {
        gm->GetServices().ShowTip("UI_GAMEBOARD_CONTENT_PROP_TRANS", std::to_string(unlock));
        return;
    }
    GameModule* game = Game();
    if (level == unlock) {
        gm->transformBall();
    } else {
        if (!game) return;
        if (game->PropTransNum() <= 0) {
            ShowSoon("the shuffle purchase dialog");
            return;
        }
        gm->transformBall();
        game->SetPropTransNum(game->PropTransNum() - 1);
    }
    gm->GetServices().SendStat("UseTransformRune",
                               {{"level", std::to_string(level)},
                                {"have", std::to_string(game ? game->PropTransNum() : 0)}});
}

void GameBoard::OnAutoFinishClick() {
    Ref<GameManager> gm = Manager();
    if (!gm) return;
    const int level = NowLevel();
    // The seek unlock level, the magic stock and the autoLock picture all belong to this one prop,
    // so a change to one usually concerns the others.
    const int unlock = Config().seek_rune_unlock;
    if (level == unlock && IsPronGuidePlaying()) StopPronGuide();
    if (level < unlock) {
        gm->GetServices().ShowTip("UI_GAMEBOARD_CONTENT_PROP_AUTO", std::to_string(unlock));
        return;
    }
    GameModule* game = Game();
    if (level == unlock) {
        gm->AutoFinish();
    } else {
        if (!game) return;
        // Checked before AutoFinish, so an empty stock leaves the board untouched.
        if (game->PropMagicNum() <= 0) {
            ShowSoon("the auto-finish purchase dialog");
            return;
        }
        gm->AutoFinish();
        game->SetPropMagicNum(game->PropMagicNum() - 1);
    }
    gm->GetServices().SendStat("UseSeekRune",
                               {{"level", std::to_string(level)},
                                {"have", std::to_string(game ? game->PropMagicNum() : 0)}});
}

void GameBoard::OnAddBottleClick() {
    Ref<GameManager> gm = Manager();
    if (!gm) return;
    switch (gm->UseExtraBottle()) {
        case ExtraBottleResult::Added:
            // The count is redrawn after the bottle has been added. The button then stays hidden
            // until RefreshAddBottleBtn shows it again on a win or a new level title.
            ReFreshPropCount();
            // Asks UpdateIdleHint for a reset; the hint itself is closed at once below, as it
            // points at the button about to be hidden.
            isEndGuide = isShowGuide = false;
            CloseBottleAddGuide();
            if (btnBottle) btnBottle->GetGameObject().SetActive(false);
            break;
        case ExtraBottleResult::NoStock:
            ShowSoon("the bottle purchase dialog");
            break;
        // Neither case needs a dialog or a redraw, so the click passes without effect on the
        // screen.
        case ExtraBottleResult::AlreadyUsed:
        case ExtraBottleResult::BoardFull:
            break;
    }
}

void GameBoard::OnRestartClick() {
    if (Ref<GameManager> gm = Manager()) gm->RestartGame();
}

void GameBoard::ClickVip() {
    ShowSoon("the VIP dialog");
}

// [SECTION] Hints

bool GameBoard::IsPronGuidePlaying() const {
    return seq.IsActive();
}

void GameBoard::StopPronGuide() {
    // A kill can stop the dot halfway, for example at scale 0.8, so its position and scale are
    // restored for whichever hint uses it next.
    seq.Kill();
    if (guideFingerRedDot) {
        guideFingerRedDot->SetLocalPosition({});
        guideFingerRedDot->SetLocalScale(Vec3::One());
        guideFingerRedDot->SetActive(false);
    }
}

void GameBoard::PlayPronGuide(int PronType) {
    const ClientConfig& config = Config();
    const int level = NowLevel();
    // The guide plays only on a level that unlocks one of the three props; elsewhere the call
    // changes nothing, not even a running guide.
    if (level != config.back_rune_unlock && level != config.transform_rune_unlock &&
        level != config.seek_rune_unlock) {
        return;
    }
    StopPronGuide();
    // 1 is undo, 2 shuffle and 3 auto-finish. Any other number leaves aim empty and ends at the
    // check below, by which time an earlier guide has already been stopped.
    Ref<GameObject> aim = PronType == 1   ? guidefingerPOS1
                          : PronType == 2 ? guidefingerPOS2
                          : PronType == 3 ? guidefingerPOS3
                                          : Ref<GameObject>();
    Ref<engine::Button> button = PronType == 1   ? btnBack
                                 : PronType == 2 ? transformBtn
                                                 : autoFinishBtn;
    if (!aim || !guideFingerRedDot) return;
    Ref<GameObject> dot = guideFingerRedDot;
    Ref<GameObject> hand = guideFinger;
    Ref<engine::Image> dotPicture = dot->GetComponent<engine::Image>();
    // The hand lives under what it points at (UI positions are local to their anchors).
    dot->SetParent(aim, false);
    dot->SetLocalPosition({});
    seq = engine::Tweens::Sequence();
    // The callbacks hold handles and test them when they run, since the objects may be destroyed
    // while the sequence is still going.
    seq.AppendCallback([dot, hand] {
        if (dot) dot->SetActive(true);
        if (hand) hand->SetActive(true);
    });
    seq.Append(engine::Tweens::Scale(dot, 1.2f, 0.5f).SetEase(engine::Ease::Linear));
    seq.Append(engine::Tweens::Scale(dot, 1.0f, 0.5f).SetEase(engine::Ease::Linear));
    seq.Append(engine::Tweens::Scale(dot, 0.8f, 0.3f).SetEase(engine::Ease::Linear));
    seq.AppendCallback([dotPicture, button] {
        if (dotPicture) dotPicture->SetEnabled(true);
        if (button) {
            // A tween of its own, not part of the sequence, so stopping the guide does not leave
            // the button small. Down and back takes 2 * 0.15 = 0.3 s, the same as the dot's return
            // to full size.
            engine::Tweens::Scale(Ref<GameObject>(&button->GetGameObject()), 0.9f, 0.15f)
                .SetLoops(2, engine::LoopType::Yoyo)
                .SetUpdate(true);
        }
    });
    seq.Append(engine::Tweens::Scale(dot, 1.0f, 0.3f).SetEase(engine::Ease::Linear));
    seq.AppendCallback([dotPicture, hand] {
        if (dotPicture) dotPicture->SetEnabled(false);
        if (hand) hand->SetActive(true);
    });
    seq.AppendInterval(1.0f);
    // A round lasts 0.5 + 0.5 + 0.3 + 0.3 + 1.0 = 2.6 s and repeats until StopPronGuide kills it.
    seq.SetLoops(-1).SetTarget(dot);
}

void GameBoard::StartAddBottleGuide() {
    if (!guideFingerRedDot || !btnBottle || !guidefingerPOS) return;
    // First, because the old sequence hides the dot when killed; done after the dot is shown
    // below, it would hide it again.
    guideTweenSeq.Kill();
    Ref<GameObject> dot = guideFingerRedDot;
    Ref<engine::Image> dotPicture = dot->GetComponent<engine::Image>();
    // From its home to the button, in the home's own anchored pixels.
    dot->SetParent(guidefingerPOS, false);
    const Vec3 home{};
    // The dot's zero is the centre of guidefingerPOS, so the way to the button is the difference
    // of the two centres. With the button at (600, 100) and the home at (360, 640) it is (240,
    // -540).
    const Vec3 target =
        CanvasCentre(Ref<GameObject>(&btnBottle->GetGameObject())) - CanvasCentre(guidefingerPOS);
    dot->SetLocalPosition(home);
    dot->SetActive(true);
    if (guideFinger) guideFinger->SetActive(true);
    guideTweenSeq = engine::Tweens::Sequence();
    // Puts the dot back at its home at the start of each round, before the move.
    guideTweenSeq.AppendCallback([dot, home] {
        if (dot) dot->SetLocalPosition(home);
    });
    guideTweenSeq.Append(
        engine::Tweens::LocalMove(dot, target, 2.0f).SetEase(engine::Ease::Linear));
    guideTweenSeq.Append(engine::Tweens::Scale(dot, 0.8f, 0.5f).SetEase(engine::Ease::Linear));
    guideTweenSeq.AppendCallback([dotPicture] {
        if (dotPicture) dotPicture->SetEnabled(true);
    });
    guideTweenSeq.AppendInterval(0.1f);
    guideTweenSeq.AppendCallback([dotPicture] {
        if (dotPicture) dotPicture->SetEnabled(false);
    });
    guideTweenSeq.Append(engine::Tweens::Scale(dot, 1.0f, 0.5f).SetEase(engine::Ease::Linear));
    // A round takes 2.0 + 0.5 + 0.1 + 0.5 = 3.1 s, so the two of them take 6.2 s.
    guideTweenSeq.SetLoops(2).SetTarget(dot);
    guideTweenSeq.OnKill([dot] {
        if (dot) dot->SetActive(false);
    });
}

void GameBoard::CloseBottleAddGuide() {
    guideTweenSeq.Kill();
    // Hides the dot even when no idle sequence was there to do it on being killed. An active prop
    // guide is using the same dot, so this line then leaves it alone.
    if (guideFingerRedDot && !seq.IsActive()) guideFingerRedDot->SetActive(false);
}

// [SECTION] Effects

int GameBoard::EffectsAlive() const {
    // Dead handles stay in the list until the next Update, so its size could be too high.
    return static_cast<int>(std::count_if(effects_.begin(), effects_.end(),
                                          [](const Ref<GameObject>& o) { return o; }));
}

void GameBoard::GetCurrencyEff(Vec3 posSpawn, CurrencyType type) {
    // This screen has only the coin bank as a target, so other currencies are ignored.
    if (type != CurrencyType::Coin) return;
    auto tip = yondo::ui::ModTip::Ins();
    if (!tip || !BankMoney) return;
    engine::Random& random = GetEngine().GetRandom();
    // Canvas points count from the corner and the coins' local positions from the centre, so start
    // and end are both shifted by half the canvas.
    const Vec3 centre{engine::canvas::kWidth / 2, engine::canvas::kHeight / 2, 0};
    const Vec3 start = posSpawn - centre;
    const Vec3 end = CanvasCentre(Ref<GameObject>(&BankMoney->GetGameObject())) - centre;
    Ref<GameObject> bank = btnBank ? Ref<GameObject>(&btnBank->GetGameObject()) : Ref<GameObject>();
    const int count = random.Range(3, 10);
    for (int i = 0; i < count; ++i) {
        Ref<GameObject> coin = yondo::UResources::Instantiate(
            "Effect/Eff_Coin", Ref<GameObject>(tip->GetGameObject()));
        if (!coin) return;
        coin->SetLocalScale(Vec3::One());
        coin->SetLocalPosition(start);
        const Vec3 bend{start.x + random.Range(-50.0f, 50.0f), start.y + random.Range(-50.0f, 0.0f),
                        0};
        auto flight = engine::Tweens::Sequence();
        // Two halves of 0.5 s make a flight of 1 s. The coin slows towards the bend and speeds up
        // from there to the bank.
        flight.Append(engine::Tweens::LocalMove(coin, bend, 0.5f).SetEase(engine::Ease::OutQuad));
        flight.Append(engine::Tweens::LocalMove(coin, end, 0.5f).SetEase(engine::Ease::InQuad));
        flight.OnComplete([coin] {
            if (coin) coin->GetScene().Destroy(coin);
        });
        flight.SetTarget(coin);
        effects_.push_back(coin);
    }
    // The bank pulses as the coins land: one pulse at a time, from its own size.
    // Pulses laid over each other (one per coin, or a burst during the last
    // burst's pulse) each start from wherever the others have left the button,
    // and over a few hundred bottles it grew to many times the screen.
    if (bank && !bankPulse_) {
        // Growth begins 0.6 s after the burst and takes 0.3 s, so the button is near its largest
        // as the coins land at 1 s. The return half brings it back to its own size, ready for the
        // next pulse.
        bankPulse_ = engine::Tweens::Scale(bank, 1.1f, 0.3f)
                         .SetDelay(0.6f)
                         .SetLoops(2, engine::LoopType::Yoyo)
                         .SetEase(engine::Ease::InBack)
                         .SetTarget(bank);
    }
}

void GameBoard::DropPetals(Ref<GameObject> star) {
    // The petals hang under the star's holder, not the star, which UpdateStars hides right after
    // this call; as its children they would vanish with it.
    Ref<GameObject> holder = star->GetParent();
    if (!holder) return;
    engine::Random& random = GetEngine().GetRandom();
    // 3 to 5 petals, the upper bound being exclusive.
    const int count = random.Range(3, 6);
    for (int i = 0; i < count; ++i) {
        Ref<GameObject> petal = yondo::UResources::Instantiate("Effect/Eff_Flower", holder);
        if (!petal) return;
        // The height comes to -50 to 50 around the holder: -210 + 160 and -110 + 160. From there
        // each petal sinks by 260 to 360.
        const Vec3 at{random.Range(-50.0f, 50.0f), random.Range(-210.0f, -110.0f) + 160.0f, 0};
        petal->SetLocalPosition(at);
        petal->SetLocalScale(Vec3::One());
        const Vec3 drift{at.x + random.Range(-15.0f, 15.0f), at.y - random.Range(260.0f, 360.0f),
                         0};
        engine::Tweens::LocalMove(petal, drift, 5.0f).SetTarget(petal);
        engine::Tweens::LocalRotate(petal, {0, 0, random.Range(-180.0f, 180.0f)}, 2.0f)
            .SetTarget(petal);
        if (auto group = petal->GetComponent<engine::CanvasGroup>()) {
            // Waits 2 s and fades for 3, so the petal is fully clear at 5 s, just as its fall ends
            // and it is destroyed.
            engine::Tweens::Fade(group, 0.0f, 3.0f).SetDelay(2.0f).SetTarget(petal);
        }
        engine::Tweens::DelayedCall(5.0f, [petal] {
            if (petal) petal->GetScene().Destroy(petal);
        }).SetTarget(petal);
        effects_.push_back(petal);
    }
}

// [SECTION] The controller's side

namespace {

// May be null, as the controller outlives the screen; the callbacks below therefore test it before
// touching a field.
Ref<GameBoard> Screen() {
    return GameBoard::Ins();
}

}  // namespace

void GameBoardServices::AddBankMoney() {
    // The money is added first, so the label redrawn next shows the new amount. The coins are only
    // decoration and need guidefingerPOS as their starting point.
    EconomyBoardServices::AddBankMoney();
    if (auto screen = Screen()) {
        screen->RefreshBankGetMoney();
        if (screen->guidefingerPOS) {
            screen->GetCurrencyEff(CanvasCentre(screen->guidefingerPOS), CurrencyType::Coin);
        }
    }
}

void GameBoardServices::PlayPropGuide(int propHint) {
    if (auto screen = Screen()) screen->PlayPronGuide(propHint);
}

void GameBoardServices::ResetIdleHint() {
    // Only sets the request; the next UpdateIdleHint closes the hint and restarts the clock.
    if (auto screen = Screen()) screen->isEndGuide = screen->isShowGuide = false;
}

void GameBoardServices::StopPropHint() {
    if (auto screen = Screen()) screen->StopPronGuide();
}

void GameBoardServices::HideGiftButton() {
    if (auto screen = Screen(); screen && screen->btnGift) {
        // Leaves IsGiftFlying and showGift alone, so a wait already running goes on.
        screen->btnGift->GetGameObject().SetActive(false);
    }
}

void GameBoardServices::CloseAddBottleHint() {
    if (auto screen = Screen()) screen->CloseBottleAddGuide();
}

void GameBoardServices::OnRestart() {
    if (auto screen = Screen()) {
        // The same reset as in PlayLevel, but without InitData: the controller is already
        // restarting the level itself.
        screen->IsGiftFlying = true;
        screen->showGift = 0;
        screen->intervalTime = 0;
        if (screen->btnGift) screen->btnGift->GetGameObject().SetActive(false);
    }
}

void GameBoardServices::ChangeScale(engine::GameObject& board, int rows, int bottles) {
    BoardServices::ChangeScale(board, rows, bottles);
    // Compared by address, so only this screen's own board gets the band layout; any other keeps
    // what the base class gave it.
    if (auto screen = Screen(); screen && screen->transMain.Get() == &board) {
        screen->ChangeScale(rows);
    }
}

void GameBoardServices::RedrawWallpaper() {
    WallPaper::ChangeBGSistyle();
}

void GameBoardServices::ShowWinDialog(int /*stars: the dialog reads them itself*/) {
    GameWinDialog::Show();
}

}  // namespace game
