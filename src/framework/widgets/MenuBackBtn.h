#pragma once
// MenuBackBtn: the standard close control of a dialog. A tap closes the top
// group of ModMenu (Back(destroy)); so does the back key (Escape), but only
// for the first responding button of the top group, so one press closes one
// group. Both do nothing while the waiting dialog is open.

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace yondo::ui {

class MenuBackBtn : public engine::Component, public engine::IPointerClickHandler {
public:
    bool destroy = true;
    bool dontRespondToEscapeKey = false;

    void OnPointerClick(const engine::PointerEvent& event) override { OnClick(); }
    void OnClick();

protected:
    void Update() override;

private:
    // Whether the back key is this button's to answer this frame.
    bool AnswersBackKey() const;
};

}  // namespace yondo::ui
