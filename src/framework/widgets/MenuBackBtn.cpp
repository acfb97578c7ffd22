/*
 * Turns a tap or a released back key into ModMenu::Back. Both routes meet in OnClick, and the key
 * route first asks AnswersBackKey whether the top group picks this button.
 */
#include "framework/widgets/MenuBackBtn.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "framework/widgets/ModMenu.h"
#include "framework/widgets/WaitingDialog.h"

namespace yondo::ui {

void MenuBackBtn::OnClick() {
    if (WaitingDialog::Ins()) return;
    if (engine::Ref<ModMenu> menu = ModMenu::Ins()) menu->Back(destroy);
}

void MenuBackBtn::Update() {
    if (dontRespondToEscapeKey || !GetEngine().GetInput().GetKeyUp(engine::Key::Back)) return;
    if (AnswersBackKey()) OnClick();
}

bool MenuBackBtn::AnswersBackKey() const {
    engine::Ref<ModMenu> menu = ModMenu::Ins();
    UIGroupPtr top = menu ? menu->TopGroup() : nullptr;
    if (!top) return false;
    for (const UIItem& item : top->Items) {
        if (!item.Instance) continue;
        for (const engine::Ref<MenuBackBtn>& b :
             item.Instance->GetComponentsInChildren<MenuBackBtn>()) {
            // The first eligible button ends the search, so a second one in the same group
            // compares unequal and stays quiet.
            if (b && !b->dontRespondToEscapeKey && b->IsActiveAndEnabled()) return b.Get() == this;
        }
    }
    return false;
}

}  // namespace yondo::ui
