/*
 * Runs the pause overlay opened by Show. Awake wires the buttons and lends the trial offer its
 * controls, and OnUIShow then sets both switches from the current settings, writes the level
 * number and draws the offer. The switches go through the same handlers at opening and on a tap,
 * so setting and on/off pictures stay in step. Being enabled or disabled flips IsLevelStart on the
 * level module, while the buttons hand their work to the shared dialogs helpers.
 */
#include "screens/GamePauseDialog.h"

#include <string>
#include <vector>

#include "client/Client.h"
#include "client/SUtility.h"
#include "client/Utility.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/AudioPlayer.h"
#include "framework/widgets/ModMenu.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

// An unbound control is skipped, so a template may leave out any of the switch pictures.
void SetShown(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void GamePauseDialog::Register() {
    engine::ComponentRegistry::Register<GamePauseDialog>("GamePauseDialog")
        .Field("togMusic", &GamePauseDialog::togMusic)
        .Field("togSound", &GamePauseDialog::togSound)
        .Field("goMusicOn", &GamePauseDialog::goMusicOn)
        .Field("goMusicOff", &GamePauseDialog::goMusicOff)
        .Field("goSoundOn", &GamePauseDialog::goSoundOn)
        .Field("goSoundOff", &GamePauseDialog::goSoundOff)
        .Field("LevelText", &GamePauseDialog::LevelText)
        .Field("ColdTime", &GamePauseDialog::ColdTime)
        .Field("InfoText", &GamePauseDialog::InfoText)
        .Field("trySkinIMG", &GamePauseDialog::trySkinIMG)
        .Field("allWallpaperUnlock", &GamePauseDialog::allWallpaperUnlock)
        .Field("btnContinue", &GamePauseDialog::btnContinue)
        .Field("btnRestart", &GamePauseDialog::btnRestart)
        .Field("btnHome", &GamePauseDialog::btnHome)
        .Field("btnTurn", &GamePauseDialog::btnTurn)
        .Field("btnADS", &GamePauseDialog::btnADS)
        .Field("btnTry", &GamePauseDialog::btnTry);
}

void GamePauseDialog::Show() {
    yondo::ui::ModMenu::OverlayDialog(kTemplate);
}

void GamePauseDialog::Awake() {
    // The offer works on its own copies of these references, so they must be handed over before
    // OnUIShow calls trial.Draw().
    trial.InfoText = InfoText;
    trial.trySkinIMG = trySkinIMG;
    trial.allWallpaperUnlock = allWallpaperUnlock;
    // btnContinue closes the dialog through its MenuBackBtn, the back key too.
    if (btnRestart) btnRestart->onClick.AddListener(*this, [] { dialogs::Replay(); });
    if (btnHome) btnHome->onClick.AddListener(*this, [] { dialogs::Home(); });
    if (btnTurn) btnTurn->onClick.AddListener(*this, [] { dialogs::LuckyWheel(); });
    if (btnADS) btnADS->onClick.AddListener(*this, &GamePauseDialog::OnCoinAdsClick);
    if (btnTry) btnTry->onClick.AddListener(*this, &GamePauseDialog::OnTryClick);
}

void GamePauseDialog::OnEnable() {
    if (LevelModule* levels = dialogs::Levels()) levels->IsLevelStart = false;
}

void GamePauseDialog::OnDisable() {
    // Tied to the object going inactive rather than to one button, so the flag comes back
    // whichever way the dialog goes away.
    if (LevelModule* levels = dialogs::Levels()) levels->IsLevelStart = true;
}

void GamePauseDialog::OnUIShow(const yondo::ui::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    if (GetGameObject().GetChildCount() > 0) {
        SUtility::UI_DialogAnimation_1(GetGameObject().GetChild(0));
    }
    Utility::Ads_ShowBanner();
    auto audio = yondo::ui::AudioManager::Ins();
    if (togMusic) {
        // Any volume above 0 counts as on; a missing manager or player counts as off.
        togMusic->SetIsOn(audio && audio->MusicPlayer && audio->MusicPlayer->GetVol() > 0, false);
        togMusic->onValueChanged.AddListener(*this, &GamePauseDialog::OnMusicChanged);
        // Called by hand so the pictures are right from the start. It also writes the volume back
        // as 0 or 1: a music volume of 0.4 reads as on and becomes 1.0.
        OnMusicChanged(togMusic->IsOn());
    }
    if (togSound) {
        togSound->SetIsOn(GameManager::IsVibrate(), false);
        togSound->onValueChanged.AddListener(*this, &GamePauseDialog::OnVibrateChanged);
        OnVibrateChanged(togSound->IsOn());
    }
    if (LevelText) {
        LevelText->SetText(
            yondo::LocalizedUtil::T("GamePauseDialog_LevelInfo", dialogs::NowLevel()));
    }
    trial.Draw();
}

// One switch drives both players, so turning the music off silences the sound effects too.
void GamePauseDialog::OnMusicChanged(bool on) {
    if (auto audio = yondo::ui::AudioManager::Ins()) {
        const float volume = on ? 1.0f : 0.0f;
        if (audio->MusicPlayer) audio->MusicPlayer->SetVol(volume);
        if (audio->SfxPlayer) audio->SfxPlayer->SetVol(volume);
    }
    SetShown(goMusicOn, on);
    SetShown(goMusicOff, !on);
}

// Behind the togSound and goSound names sits the vibration setting; sound effects follow the music
// switch instead.
void GamePauseDialog::OnVibrateChanged(bool on) {
    GameManager::SetIsVibrate(on);
    SetShown(goSoundOn, on);
    SetShown(goSoundOff, !on);
}

void GamePauseDialog::Update() {
    // Asked for again each frame, so the cool-down text keeps up while the dialog is open.
    if (ColdTime) ColdTime->SetText(dialogs::ColdTimeText());
}

void GamePauseDialog::OnCoinAdsClick() {
    // The coin-advert statistics (click, and finish on payout) go here once statistics exist.
    dialogs::CoinAdvert(*this);
}

void GamePauseDialog::OnTryClick() {
    // Closing is passed in as a callback, which leaves it to Take whether and when the dialog
    // goes.
    trial.Take(*this, [] { dialogs::CloseTop(); });
}

}  // namespace game
