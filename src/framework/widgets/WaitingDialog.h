#pragma once
// WaitingDialog: the screen "UI/WaitingDialog" opened on ModMenu while the game
// waits for an answer (a purchase, a restore). While it is open the back
// control does nothing. An answer that never comes must not leave the game
// stuck: after kTimeoutSeconds of real time the dialog closes itself with the
// failure tip.

#include "framework/ui_stack/UIBehaviour.h"
#include "framework/ui_stack/UIStack.h"

namespace yondo::ui {

class WaitingDialog : public SingleUiBehaviour<WaitingDialog> {
public:
    static constexpr float kTimeoutSeconds = 60;
    static constexpr const char* kTemplate = "UI/WaitingDialog";
    // The tip shown when the wait runs out.
    static constexpr const char* kTimeoutTip = "GAMEUI_SHOPITEM_BTNCONSUMABLE";

    static UIGroupPtr Show();

    void OnUIShow(const UIArgs& args) override;
    void OnUIClose() override;

private:
    engine::Routine TimeOut();
    engine::RoutineHandle timer_;
};

}  // namespace yondo::ui
