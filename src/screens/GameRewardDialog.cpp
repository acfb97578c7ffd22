/*
 * Shows one unlocked reward on a card that turns over to its front. Show packs the item and a
 * callback into the UI arguments, OnUIShowArgs unpacks them, and ShowItem switches on the matching
 * background, item and sprites. The opening animation started in Awake is given the card's
 * StartFront as its callback. Confirming resets the progress bar, runs the caller's callback and
 * closes the top dialog.
 */
#include "screens/GameRewardDialog.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "client/SUtility.h"
#include "client/Utility.h"
#include "economy/GameModule.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/widgets/ModMenu.h"
#include "screens/LevelDialogs.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

// The canvas draws flat: a face turned about the vertical axis is drawn as
// narrowed by the cosine of its turn.
void SetTurn(const Ref<GameObject>& face, float degrees) {
    if (!face) return;
    engine::Vec3 euler = face->GetLocalEulerAngles();
    // The angle is stored as well as drawn, because Turned reads it back as the start of the next
    // tween.
    euler.y = degrees;
    face->SetLocalEulerAngles(euler);
    engine::Vec3 scale = face->GetLocalScale();
    // Full width at 0 degrees, half at 60, practically none at 90; abs keeps the face from
    // mirroring beyond that. The x scale is overwritten, not multiplied, so a face is taken to
    // have a base width of 1.
    scale.x = std::abs(std::cos(degrees * std::numbers::pi_v<float> / 180.0f));
    face->SetLocalScale(scale);
}

void SetShown(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// False means no image or no such sprite; only the missing sprite is logged.
bool SetSprite(const Ref<engine::Image>& image, const std::string& name) {
    if (!image) return false;
    if (image->SetSprite("UI", name)) return true;
    engine::Log::Warning("screens", "GameRewardDialog: no sprite \"" + name + "\"");
    return false;
}

// The images of an object's children, in order.
std::vector<Ref<engine::Image>> ChildImages(const Ref<GameObject>& parent) {
    std::vector<Ref<engine::Image>> images;
    if (!parent) return images;
    for (size_t i = 0; i < parent->GetChildCount(); ++i) {
        // Only direct children are looked at, and those without an Image are left out, so
        // positions in the result count images, not children.
        if (auto image = parent->GetChild(i)->GetComponent<engine::Image>())
            images.push_back(image);
    }
    return images;
}

}  // namespace

// [SECTION] Card

float CardTurnOver::Turned(const Ref<GameObject>& face) {
    return face ? face->GetLocalEulerAngles().y : 0.0f;
}

void CardTurnOver::Awake() {
    // Snaps to the starting state without a tween: the face in view lies flat, the other stands
    // edge-on and so can't be seen.
    SetTurn(state == CardState::Front ? front : back, 0);
    SetTurn(state == CardState::Front ? back : front, 90);
}

void CardTurnOver::OnDisable() {
    tween_.Kill();
    // A turn cut short here may never reach its own reset, and with busy_ left set every later
    // StartFront or StartBack would return at once.
    busy_ = false;
}

void CardTurnOver::StartFront() {
    // A request during a turn is dropped, not queued.
    if (busy_) return;
    StartRoutine(Turn(back, front, CardState::Front));
}

void CardTurnOver::StartBack() {
    if (busy_) return;
    StartRoutine(Turn(front, back, CardState::Back));
}

// Turns in two halves, each lasting mTime: one face narrows to 90 degrees, then the other widens
// to 0, so an mTime of 0.3 makes a turn of 0.6 seconds. The faces are taken by value because the
// routine outlives the call that started it.
engine::Routine CardTurnOver::Turn(Ref<GameObject> hide, Ref<GameObject> show, CardState to) {
    busy_ = true;
    auto turnTo = [](Ref<GameObject> face, float degrees, float time) {
        return engine::Tweens::Float(Turned(face), degrees, time,
                                     [face](float d) { SetTurn(face, d); })
            .SetTarget(face);
    };
    tween_ = turnTo(hide, 90, mTime);
    // Counted down with the scaled frame time, as the tween runs.
    co_await engine::WaitForSeconds(mTime);
    // Sets the exact end angle in case the tween's last step fell short. Both faces are edge-on at
    // this point, which is where state changes over.
    SetTurn(hide, 90);
    state = to;
    tween_ = turnTo(show, 0, mTime);
    co_await engine::WaitForSeconds(mTime);
    SetTurn(show, 0);
    busy_ = false;
}

// [SECTION] Dialog

void GameRewardDialog::Register() {
    engine::ComponentRegistry::Register<CardTurnOver>("CardTurnOver")
        .Field("front", &CardTurnOver::front)
        .Field("back", &CardTurnOver::back)
        .Field("mTime", &CardTurnOver::mTime);
    engine::ComponentRegistry::Register<GameRewardDialog>("GameRewardDialog")
        .Field("card", &GameRewardDialog::card)
        .Field("coinItem", &GameRewardDialog::coinItem)
        .Field("coinText", &GameRewardDialog::coinText)
        .Field("ballItem", &GameRewardDialog::ballItem)
        .Field("burstItem", &GameRewardDialog::burstItem)
        .Field("wallPaperItem", &GameRewardDialog::wallPaperItem)
        .Field("itemBG1", &GameRewardDialog::itemBG1)
        .Field("itemBG2", &GameRewardDialog::itemBG2)
        .Field("confirmBtn", &GameRewardDialog::confirmBtn);
}

void GameRewardDialog::Show(UnLokcItem item, std::function<void()> _callback) {
    // The order and types here must match the UnpackUIArgs call in OnUIShowArgs.
    yondo::ui::ModMenu::OverlayDialog(kTemplate, yondo::ui::UIArgs{item, std::move(_callback)});
}

void GameRewardDialog::Awake() {
    if (GetGameObject().GetChildCount() > 0) {
        // The card is captured by its own reference, so the callback doesn't reach through the
        // dialog.
        SUtility::UI_DialogAnimation_Scale(GetGameObject().GetChild(0), [card = card] {
            if (card) card->StartFront();
        });
    }
    if (confirmBtn) confirmBtn->onClick.AddListener(*this, &GameRewardDialog::OnConfirmClick);
}

void GameRewardDialog::OnUIShowArgs(const yondo::ui::UIArgs& args) {
    Utility::Ads_ShowBanner();
    // Stands in when there are no arguments or they don't unpack: the dialog then shows 50 coins
    // and has no callback to run.
    UnLokcItem item{UnlockType::Coin, 50};
    callBack = nullptr;
    if (!args.empty()) {
        try {
            std::tie(item, callBack) =
                yondo::ui::UnpackUIArgs<UnLokcItem, std::function<void()>>(args);
        } catch (const std::invalid_argument& e) {
            engine::Log::Error("screens", std::string("GameRewardDialog: ") + e.what());
        }
    }
    curUnLokcItem = item;
    ShowItem(item);
}

void GameRewardDialog::ShowItem(const UnLokcItem& item) {
    // Everything is hidden first, so each case below only has to switch on its one background and
    // one item.
    for (const Ref<GameObject>& o :
         {itemBG1, itemBG2, coinItem, ballItem, burstItem, wallPaperItem})
        SetShown(o, false);
    const std::string id = std::to_string(item.number);
    switch (item.type) {
        case UnlockType::Ball: {
            SetShown(itemBG1, true);
            SetShown(ballItem, true);
            int k = 1;
            // Images are numbered from 1 in child order: item number 3 gives Style3_Ball1,
            // Style3_Ball2 and so on. A missing sprite still uses up its number.
            for (const Ref<engine::Image>& image : ChildImages(ballItem))
                SetSprite(image, "Style" + id + "_Ball" + std::to_string(k++));
            break;
        }
        case UnlockType::Burst:
            SetShown(itemBG2, true);
            SetShown(burstItem, true);
            for (const Ref<engine::Image>& image : ChildImages(burstItem))
                SetSprite(image, "Style" + id + "_buret");
            break;
        case UnlockType::WallPaper: {
            SetShown(itemBG2, true);
            SetShown(wallPaperItem, true);
            const std::vector<Ref<engine::Image>> images = ChildImages(wallPaperItem);
            // Only the first image takes the style's picture; further ones keep what the template
            // gave them.
            if (!images.empty()) SetSprite(images.front(), "Style" + id + "_WallPaper_shop");
            break;
        }
        case UnlockType::Coin:
            SetShown(itemBG1, true);
            SetShown(coinItem, true);
            // For coins the number is the amount, not a style.
            if (coinText) coinText->SetText(id);
            break;
    }
}

void GameRewardDialog::OnConfirmClick() {
    if (GameModule* game = dialogs::Game()) game->SetProGressBarNum(0);
    // The callback may close dialogs; what this one needs is taken first.
    std::function<void()> then = std::move(callBack);
    // A moved-from function has no guaranteed state, so it is emptied explicitly; a second click
    // then can't run the callback again.
    callBack = nullptr;
    if (then) then();
    dialogs::CloseTop();
}

}  // namespace game
