#pragma once
// GameRewardDialog: one won item on a card that turns face up ("UI/GameRewardDialog",
// over "UI/AlphaBGBlock"): coins with their amount, a ball style, a tube style or a
// wallpaper. Confirming empties the win screen's gift bar (whoever opened the card),
// runs the caller's callback and closes the card.
//
//   GameRewardDialog::Show({UnlockType::Ball, 3}, [] { ... });
//
// CardTurnOver is the card: two faces, the hidden one turned edge-on about the
// vertical axis; a turn folds one face away and unfolds the other.

#include <functional>

#include "economy/UnLokcItem.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/ui_stack/UIBehaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

enum class CardState { Front = 0, Back = 1 };

class CardTurnOver : public engine::Component {
public:
    engine::Ref<engine::GameObject> front, back;
    float mTime = 0.25f;  // seconds for each face's half of the turn
    CardState state = CardState::Back;

    // Ignored while a turn runs.
    void StartFront();
    void StartBack();
    bool IsBusy() const { return busy_; }

    // The turn about the vertical axis, in degrees (0 faces the player, 90 edge-on).
    static float Turned(const engine::Ref<engine::GameObject>& face);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine Turn(engine::Ref<engine::GameObject> hide, engine::Ref<engine::GameObject> show,
                         CardState to);
    bool busy_ = false;
    engine::Tween tween_;
};

class GameRewardDialog : public yondo::ui::SingleUiBehaviour<GameRewardDialog> {
public:
    static constexpr const char* kTemplate = "UI/GameRewardDialog";

    static void Register();
    static void Show(UnLokcItem item, std::function<void()> _callback);

    engine::Ref<CardTurnOver> card;
    engine::Ref<engine::GameObject> coinItem, ballItem, burstItem, wallPaperItem;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::GameObject> itemBG1, itemBG2;
    engine::Ref<engine::Button> confirmBtn;

    UnLokcItem curUnLokcItem;
    std::function<void()> callBack;

    void OnConfirmClick();

    // Arguments (UnLokcItem, std::function<void()>). Opened without them (a
    // screenshot of the screen alone) it shows a coin card.
    void OnUIShowArgs(const yondo::ui::UIArgs& args) override;

protected:
    void Awake() override;

private:
    void ShowItem(const UnLokcItem& item);
};

}  // namespace game
