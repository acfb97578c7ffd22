/*
 * Runs the win screen from its opening until the player picks a way on. Opening it raises the win
 * event, moves the gift bar's stored number forward at once, then lets a tween and a routine bring
 * the drawn bar and the stars up to date. The per-frame update compares drawn bar and stored
 * number and unlocks the gift button only when both are full. A tap there asks for a rewarded
 * video, whose answer can pay coins, open the reward card and empty the bar. Navigation and the
 * coin advert go through the shared dialog functions.
 */
#include "screens/GameWinDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/SUtility.h"
#include "client/Utility.h"
#include "economy/GameModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/json/JCollection.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/ModMenu.h"
#include "platform/AdsModule.h"
#include "platform/NativeDelegate.h"
#include "platform/NativeModule.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/GameRewardDialog.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

const ClientConfig& Config() {
    // A function-local static, so the returned reference stays valid when there is no host or no
    // configuration.
    static const ClientConfig defaults;
    auto host = Client::Ins();
    return host && host->Config ? *host->Config : defaults;
}

template <class C>
void SetShown(const Ref<C>& c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}

}  // namespace

void GameWinDialog::Register() {
    engine::ComponentRegistry::Register<GameWinDialog>("GameWinDialog")
        .Field("box", &GameWinDialog::box)
        .Field("progressBar", &GameWinDialog::progressBar)
        .Field("tips", &GameWinDialog::tips)
        .Field("ImgBox", &GameWinDialog::ImgBox)
        .Field("StarScales", &GameWinDialog::StarScales)
        .Field("btnNext", &GameWinDialog::btnNext)
        .Field("btnRestart", &GameWinDialog::btnRestart)
        .Field("btnHome", &GameWinDialog::btnHome)
        .Field("btnADS", &GameWinDialog::btnADS)
        .Field("btnTurn", &GameWinDialog::btnTurn)
        .Field("btnMore", &GameWinDialog::btnMore)
        .Field("btnTry", &GameWinDialog::btnTry)
        .Field("coldTime", &GameWinDialog::coldTime)
        .Field("InfoText", &GameWinDialog::InfoText)
        .Field("trySkinIMG", &GameWinDialog::trySkinIMG)
        .Field("allWallpaperUnlock", &GameWinDialog::allWallpaperUnlock);
}

void GameWinDialog::Show() {
    yondo::ui::ModMenu::OverlayDialog(kTemplate);
}

void GameWinDialog::Awake() {
    // The offer draws through its own references, so they have to be filled before OnUIShow calls
    // trial.Draw().
    trial.InfoText = InfoText;
    trial.trySkinIMG = trySkinIMG;
    trial.allWallpaperUnlock = allWallpaperUnlock;
    // Ties a plain function to a button, with this dialog as the listener's owner; a button that
    // is not bound is skipped.
    auto bind = [this](const Ref<engine::Button>& button, void (*handler)()) {
        if (button) button->onClick.AddListener(*this, [handler] { handler(); });
    };
    bind(btnNext, &dialogs::NextLevel);
    bind(btnHome, &dialogs::Home);
    bind(btnRestart, &dialogs::Replay);
    bind(btnTurn, &dialogs::LuckyWheel);
    if (btnADS) btnADS->onClick.AddListener(*this, &GameWinDialog::OnCoinAdsClick);
    if (ImgBox) ImgBox->onClick.AddListener(*this, &GameWinDialog::OnGiftClick);
    if (btnTry) btnTry->onClick.AddListener(*this, &GameWinDialog::OnTryClick);
    if (btnMore) {
        btnMore->onClick.AddListener(*this, [] {
            if (NativeModule* native = Client::FindModule<NativeModule>()) native->MoreGame();
        });
    }
    // Stars start hidden; ShowStars turns on as many as the level earned.
    for (const Ref<GameObject>& star : StarScales)
        if (star) star->SetActive(false);
}

void GameWinDialog::OnUIShow(const yondo::ui::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    // 1. Pop-in.
    if (GetGameObject().GetChildCount() > 0) {
        SUtility::UI_DialogAnimation_1(GetGameObject().GetChild(0));
    }
    // 2. Banner, and maybe an interstitial for the passed level.
    Utility::Ads_ShowBanner();
    if (AdsModule* ads = Client::FindModule<AdsModule>()) {
        const LevelModule* levels = dialogs::Levels();
        ads->ShowInterOnLevelPass(levels ? levels->PlayNum : 0, "");
    }
    // 3.
    GameModule::EventOnWin.Trigger();
    // 4.
    SetShown(btnMore, Config().SupportMoreGame);
    // 5.
    ShowProgress();
    // 6.
    if (auto audio = yondo::ui::AudioManager::Ins(); audio && !audio->WinDialog.empty()) {
        yondo::ui::AudioManager::PlaySfx(audio->WinDialog);
    }
    // 7.
    trial.Draw();
    // 8. The new-player offer opens here once it is built.
}

void GameWinDialog::ShowProgress() {
    GameModule* game = dialogs::Game();
    if (!game) return;
    // The stored number jumps to its new value here and only the drawing lags behind. The end is
    // read back instead of added up, so the bar stops at whatever the module really stored. From
    // 40, with an increment of 25 stored as 65, the bar runs from 40% to 65% in one second.
    const int start = game->ProGressBarNum();
    game->SetProGressBarNum(start + game->AddProgressNum());
    const int end = game->ProGressBarNum();

    StartRoutine(ShowStars(STAR_INTERVAL));

    auto draw = [this](float value) {
        // Rounded down once for both controls, so text and fill agree: 64.7 gives "64%" and a fill
        // of 0.64. The fill therefore reaches 1.0 only when the value reaches 100, which is what
        // Update waits for.
        const int whole = static_cast<int>(std::floor(value));
        if (progressBar) progressBar->SetText(std::to_string(whole) + "%");
        if (box) box->SetFillAmount(static_cast<float>(whole) / 100.0f);
    };
    // Draws the old value at once, so the bar does not show stale content before the tween's first
    // step.
    draw(static_cast<float>(start));
    numSequence =
        engine::Tweens::Sequence().SetAutoKill(false).SetTarget(Ref<GameObject>(&GetGameObject()));
    numSequence.Append(
        engine::Tweens::Float(static_cast<float>(start), static_cast<float>(end), BAR_TIME, draw)
            .SetEase(engine::Ease::Linear));

    // The tip follows the stored number and can appear while the bar is still filling; the box
    // stays locked until Update sees the drawn bar full.
    IsFull = game->ProGressBarNum() >= 100;
    if (tips) tips->SetActive(IsFull);
    if (ImgBox) ImgBox->SetInteractable(false);
}

// Waits before each star, the first included: with STAR_INTERVAL, three stars appear after 0.5,
// 1.0 and 1.5 seconds. The count is capped by the controls in StarScales, and an empty slot costs
// its wait but shows nothing.
engine::Routine GameWinDialog::ShowStars(float interval) {
    const LevelModule* levels = dialogs::Levels();
    const int stars = levels ? levels->GetStars() : 0;
    Ref<GameWinDialog> self(this);
    for (int i = 0; i < stars && i < static_cast<int>(StarScales.size()); ++i) {
        co_await engine::WaitForSeconds(interval);
        // The dialog may be destroyed during the wait, so this check has to come before the next
        // use of a member.
        if (!self) co_return;
        const Ref<GameObject>& star = StarScales[static_cast<size_t>(i)];
        if (!star) continue;
        star->SetActive(true);
        // Each star lands a little too big and settles.
        star->SetLocalScale({1.6f, 1.6f, 1});
        // One handle serves all the stars, so the previous star's tween is ended before the handle
        // moves on to this one.
        starSequence.Kill(true);
        starSequence = engine::Tweens::Sequence().SetTarget(star);
        starSequence.Append(
            engine::Tweens::Scale(star, 1.0f, 0.25f).SetEase(engine::Ease::OutBack));
    }
}

// Counts the stars' own active flags, so a hidden parent does not change the result.
int GameWinDialog::StarsShown() const {
    return static_cast<int>(
        std::count_if(StarScales.begin(), StarScales.end(),
                      [](const Ref<GameObject>& s) { return s && s->IsActiveSelf(); }));
}

void GameWinDialog::OnDisable() {
    // The bar's tween calls a lambda that holds a bare `this`, so it must not run on after the
    // dialog is gone.
    numSequence.Kill();
    starSequence.Kill();
}

void GameWinDialog::Update() {
    const GameModule* game = dialogs::Game();
    // The stored number is full as soon as the win is counted, the drawn fill only when the tween
    // arrives, so both are tested.
    if (game && game->ProGressBarNum() >= 100 && ImgBox && box) {
        const bool ready = box->GetFillAmount() >= 1.0f;
        // True only on the step from locked to unlocked, because the button is switched on after
        // this test. Without it each frame would start another endless tween.
        if (ready && !ImgBox->IsInteractable()) {
            // A box that may be opened beats gently.
            Ref<GameObject> gift(&ImgBox->GetGameObject());
            engine::Tweens::Scale(gift, 1.12f, 0.45f)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine)
                .SetTarget(gift);
        }
        ImgBox->SetInteractable(ready);
    }
    if (coldTime) coldTime->SetText(dialogs::ColdTimeText());
}

// Stored number and drawn fill go to zero together. Update needs both to be full, so the box stays
// locked until the bar has been filled again.
void GameWinDialog::EmptyBar() {
    if (GameModule* game = dialogs::Game()) game->SetProGressBarNum(0);
    if (box) box->SetFillAmount(0);
    if (progressBar) progressBar->SetText("0%");
    IsFull = false;
    if (tips) tips->SetActive(false);
    if (ImgBox) {
        ImgBox->SetInteractable(false);
        Ref<GameObject> gift(&ImgBox->GetGameObject());
        engine::Tweens::KillTweensOf(gift);
        // Stopping the beat can leave the box at a scale between 1.0 and 1.12, so its size is put
        // back.
        gift->SetLocalScale(engine::Vec3::One());
    }
}

void GameWinDialog::OnGiftClick() {
    // The gift statistics (click and finish) go here once statistics exist.
    AdsModule* ads = Client::FindModule<AdsModule>();
    // Without a ready video the tap does nothing and the bar keeps its value.
    if (!ads || !ads->IsVideoReady("")) return;
    // The advertising module silences the music for the video and brings it back.
    ads->ShowVideo("shop", {}, NativeCallbackOf(this, [this](yondo::JPtr<yondo::JObject> answer) {
                       const bool paid = answer && (*answer)["Status"]->OptBool(false);
                       GameModule* game = dialogs::Game();
                       if (paid && game) {
                           // Tested again when the answer comes, since the number may have changed
                           // while the video played.
                           if (game->ProGressBarNum() >= 100) {
                               const int coins =
                                   GetEngine().GetRandom().Range(GIFT_MIN_COIN, GIFT_MAX_COIN + 1);
                               // The coins are credited before the card opens, not when it is
                               // confirmed.
                               game->AddPlayerGold(coins);
                               unLokcItem = {UnlockType::Coin, coins};
                               // The callback captures nothing from this dialog, so it does not
                               // depend on the dialog still being there.
                               GameRewardDialog::Show(unLokcItem, [] {
                                   if (auto gm = GameManager::Ins()) gm->LoadNextLevel();
                                   GameModule::EventOnLevelTitle.Trigger();
                                   dialogs::CloseTop();
                               });
                           }
                           if (Client::IsInited()) Client::Ins()->SaveData();
                       }
                       EmptyBar();
                   }));
}

void GameWinDialog::OnCoinAdsClick() {
    // No onPaid is passed, so the dialog stays open after the payout.
    dialogs::CoinAdvert(*this);
}

void GameWinDialog::OnTryClick() {
    // Without an afterApplied callback the win screen stays open once the style is in play.
    trial.Take(*this);
}

}  // namespace game
