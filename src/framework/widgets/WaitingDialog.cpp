/*
 * Opens the waiting dialog and limits its stay: OnUIShow starts the timer, OnUIClose stops it, and
 * TimeOut, if it gets to its end, shows the tip and goes back.
 */
#include "framework/widgets/WaitingDialog.h"

#include "engine/core/Log.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"

namespace yondo::ui {

UIGroupPtr WaitingDialog::Show() {
    engine::Ref<ModMenu> menu = ModMenu::Ins();
    return menu ? menu->Overlay(std::vector<std::string>{kTemplate}) : nullptr;
}

void WaitingDialog::OnUIShow(const UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    StopRoutine(timer_);
    timer_ = StartRoutine(TimeOut());
}

void WaitingDialog::OnUIClose() {
    StopRoutine(timer_);
    SingleUiBehaviour::OnUIClose();
}

engine::Routine WaitingDialog::TimeOut() {
    co_await engine::WaitForSecondsRealtime(kTimeoutSeconds);
    engine::Log::Warning("ui", "no answer while waiting; the waiting dialog closes");
    CommonTip::Show(LocalizedUtil::T(kTimeoutTip));
    engine::Ref<ModMenu> menu = ModMenu::Ins();
    UIGroupPtr top = menu ? menu->TopGroup() : nullptr;
    // Back acts on the top group, so it is called only if that group holds this dialog; otherwise
    // another screen would be closed.
    if (top && top->Contains(GetGameObject())) menu->Back(true);
}

}  // namespace yondo::ui
