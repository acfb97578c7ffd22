/*
 * Carries out the actions that the win and pause dialogs share. Modules, controller and menu are
 * looked up at the moment of use instead of being kept, and advert answers are wrapped so that
 * they run only while the asking dialog lives. A style trial passes through Draw, which picks a
 * locked style, Take, which asks for the video, and Apply, which puts the style in play; seed and
 * trySkinRandomNum carry the choice from one to the next.
 */
#include "screens/LevelDialogs.h"

#include <string>
#include <utility>
#include <vector>

#include "client/Client.h"
#include "client/SUtility.h"
#include "client/Utility.h"
#include "economy/GameModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/GameBoard.h"
#include "screens/MainBoard.h"
#include "screens/WallPaper.h"

namespace game::dialogs {

using engine::GameObject;
using engine::Ref;

GameModule* Game() {
    return Client::FindModule<GameModule>();
}

LevelModule* Levels() {
    return Client::FindModule<LevelModule>();
}

int NowLevel() {
    const LevelModule* levels = Levels();
    return levels ? levels->NowLevel() : 1;
}

void ShowTip(std::string_view key, std::string_view arg) {
    if (Ref<GameManager> gm = GameManager::Ins()) {
        gm->GetServices().ShowTip(key, arg);
        return;
    }
    // With neither a controller nor a ModTip there is nowhere to show the text, and the tip is
    // dropped.
    if (!yondo::ui::ModTip::Ins()) return;
    yondo::ui::CommonTip::Show(arg.empty() ? yondo::LocalizedUtil::T(key)
                                           : yondo::LocalizedUtil::T(key, arg));
}

namespace {

// `fn` as a callback that does nothing once `owner` is gone.
std::function<void()> TiedTo(const engine::Component& owner, std::function<void()> fn) {
    // The reference is tested when the callback runs, not when it is made. The const_cast is
    // needed to build a non-const Ref; the owner is not changed through it.
    return [alive = Ref<engine::Component>(const_cast<engine::Component*>(&owner)),
            fn = std::move(fn)] {
        if (alive && fn) fn();
    };
}

engine::Random& Dice() {
    // Needs a current engine, so it may be called only while one is running.
    return engine::Engine::Current()->GetRandom();
}

}  // namespace

void CoinAdvert(const engine::Component& owner, std::function<void()> onPaid) {
    GameModule* game = Game();
    if (!game || !game->IsCanWatchVideo()) {
        ShowTip("UI_MAINBOARD_BTNADDDIAMOND");
        return;
    }
    Utility::Ads_ShowVideo(TiedTo(owner, [onPaid = std::move(onPaid)] {
        // Looked up again, since time passes between request and answer and the module found
        // earlier may be gone.
        GameModule* paying = Game();
        if (!paying) return;
        paying->AddPlayerGold(GameModule::ADS_REWARD_COIN);
        // The cool-down starts with the payout, not with the request for the video.
        paying->AdsColdTime = GameModule::ADS_COLDTIME;
        ShowTip("AddDiamondDialog_OnUiShow", std::to_string(GameModule::ADS_REWARD_COIN));
        if (onPaid) onPaid();
    }));
}

std::string ColdTimeText() {
    // Without a game module the text is the one for zero seconds.
    const GameModule* game = Game();
    return SUtility::Kit_NumToTime(game ? game->AdsColdTime : 0.0f);
}

// [SECTION] Ways back to play

void CloseTop() {
    if (Ref<yondo::ui::ModMenu> menu = yondo::ui::ModMenu::Ins()) menu->Back(true);
}

void Replay() {
    CloseTop();
    if (Ref<GameManager> gm = GameManager::Ins()) gm->RestartGame();
    // Then the level's prop-teaching dialog (levels below 3, or no free bottle
    // left) or else the free-bottle offer, once those dialogs are built.
}

void NextLevel() {
    Ref<GameManager> gm = GameManager::Ins();
    // Without a controller no level is loaded, but the title event is still raised and the dialog
    // still closes.
    if (gm) gm->LoadNextLevel();
    GameModule::EventOnLevelTitle.Trigger();
    CloseTop();
    // Then the same choice as after a replay, once those dialogs are built.
}

void Home() {
    // The "LevelQuit" statistic (level, time left) goes here once statistics exist.
    Ref<yondo::ui::ModMenu> menu = yondo::ui::ModMenu::Ins();
    // The bottom group is read further down as front().front(), so both the outer and the inner
    // list must hold something.
    if (!menu || menu->Pages.empty() || menu->Pages.front().empty()) return;
    if (MainBoard::MainBoardUIGroup) {
        menu->BackTo(MainBoard::MainBoardUIGroup, true);
        return;
    }
    // Without the main menu (a developer scene), back to what opened first; a
    // dialog that is itself at the bottom just closes.
    yondo::ui::UIGroupPtr start = menu->Pages.front().front();
    if (start == menu->TopGroup()) start = nullptr;
    menu->BackTo(start, true);
}

void LuckyWheel() {
    ShowTip("UI_COMMON_COMING_SOON");
}

// [SECTION] Style trial

namespace {

// Indexed by seed, in the order that TrialSprite and LockedList use; the three have to change
// together.
constexpr const char* kCaptions[3] = {"UI_TRY_WALLPAPER", "UI_TRY_BURET", "UI_TRY_BALL"};

std::string TrialSprite(int seed, int id) {
    const std::string n = std::to_string(id);
    // Wallpaper 7 gives "WallPaper_Try_7", tube style 4 gives "Style4_Try_buret" and ball style 4
    // gives "Style4_Try_Ball".
    switch (seed) {
        case 0:
            return "WallPaper_Try_" + n;
        case 1:
            return "Style" + n + "_Try_buret";
        default:
            return "Style" + n + "_Try_Ball";
    }
}

const std::vector<int>* LockedList(GameModule& game, int seed) {
    // The result points into the module's own vectors, so it shows their present content and must
    // not outlive the module.
    switch (seed) {
        case 0:
            return &game.listwallpaperdonthaveInfos;
        case 1:
            return &game.listBuretDontHaveInfos;
        case 2:
            return &game.listBallDontHaveInfos;
        default:
            return nullptr;
    }
}

}  // namespace

void StyleTrialOffer::Draw() {
    // Cleared first, so that when nothing is locked the seed stays -1 and Take and Apply do
    // nothing.
    seed = -1;
    trySkinRandomNum = 0;
    GameModule* game = Game();
    // The lists follow the shop as it is now.
    if (game) game->RefreshPaperlockList();
    const bool any =
        game && (!game->listwallpaperdonthaveInfos.empty() ||
                 !game->listBuretDontHaveInfos.empty() || !game->listBallDontHaveInfos.empty());
    if (!any) {
        if (trySkinIMG) trySkinIMG->GetGameObject().SetActive(false);
        if (allWallpaperUnlock) allWallpaperUnlock->SetActive(true);
        if (InfoText) InfoText->SetText({});
        return;
    }
    if (allWallpaperUnlock) allWallpaperUnlock->SetActive(false);
    // Draws a kind until one with locked styles comes up; the test above guarantees that there is
    // one, or the loop would not end. The kind is drawn before the style, so list length carries
    // no weight: with no wallpapers, five tubes and one ball left, tubes and balls are equally
    // likely.
    do {
        seed = Dice().Range(0, 3);
    } while (LockedList(*game, seed)->empty());
    const std::vector<int>& list = *LockedList(*game, seed);
    // Range leaves its upper bound out, so the index stays inside the list, which cannot be empty
    // here.
    trySkinRandomNum = list[static_cast<size_t>(Dice().Range(0, static_cast<int>(list.size())))];
    if (InfoText) InfoText->SetText(yondo::LocalizedUtil::T(kCaptions[seed]));
    if (trySkinIMG) {
        trySkinIMG->GetGameObject().SetActive(true);
        // A missing sprite is only logged; the offer stands and can still be taken.
        if (!trySkinIMG->SetSprite("UI", TrialSprite(seed, trySkinRandomNum))) {
            engine::Log::Warning("screens", "style trial: no sprite \"" +
                                                TrialSprite(seed, trySkinRandomNum) + "\"");
        }
        // The native size comes from the sprite, so this has to follow SetSprite.
        trySkinIMG->SetNativeSize();
    }
}

bool StyleTrialOffer::Apply() const {
    Ref<GameManager> gm = GameManager::Ins();
    if (seed < 0 || !gm) return false;
    if (seed == 0) {
        gm->currentWallpaperID = trySkinRandomNum;
        WallPaper::ChangeWallPaperInGame(trySkinRandomNum);
        return true;
    }
    // Only tubes and balls need the board. It is tested before the id is written, so a false
    // result leaves the controller as it was.
    Ref<GameBoard> board = GameBoard::Ins();
    if (!board) return false;
    (seed == 1 ? gm->currentBuretID : gm->currentBallID) = trySkinRandomNum;
    // ChangeGameStyle takes no id, so the controller must already hold the new one.
    board->ChangeGameStyle();
    return true;
}

void StyleTrialOffer::Take(const engine::Component& owner, std::function<void()> afterApplied) {
    if (seed < 0) return;
    // The trial statistics (click and finish) go here once statistics exist.
    const StyleTrialOffer offer = *this;
    // Works on a copy of the offer, so a later Draw cannot change which style this video was
    // watched for. The tip and afterApplied are skipped when Apply fails.
    auto applied = [offer, afterApplied = std::move(afterApplied)] {
        if (!offer.Apply()) return;
        ShowTip("GamePauseDialog_GetSuccess");
        if (afterApplied) afterApplied();
    };
    // The lambda holds the owner by reference, which works because TiedTo runs it only while the
    // owner lives.
    Utility::Ads_ShowVideo(TiedTo(owner, [&owner, offer, applied] {
        if (offer.seed != 0) {
            applied();
            return;
        }
        // The owner may also go away during the delay, so the delayed call is tied to it a second
        // time.
        engine::Tweens::DelayedCall(0.1f, TiedTo(owner, applied), true);
    }));
}

}  // namespace game::dialogs
