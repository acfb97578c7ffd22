/*
 * Runs the waiting indicator through its object's active state: Show activates it and starts the
 * delayed fade, Hide deactivates it, and OnDisable clears up for the next Show.
 */
#include "framework/widgets/WaitTip.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace yondo::ui {

void WaitTip::Awake() {
    GetGameObject().SetActive(false);
}

void WaitTip::Show() {
    engine::Ref<WaitTip> tip = Ins();
    if (!tip) return;
    tip->GetGameObject().SetActive(true);
    // A repeated Show drops the earlier wait, so the delay counts from the latest call.
    tip->StopRoutine(tip->delayed_);
    tip->delayed_ = tip->StartRoutine(tip->Appear());
}

void WaitTip::Hide() {
    engine::Ref<WaitTip> tip = Ins();
    if (!tip) return;
    // Disabling stops the delayed step and the fade (OnDisable).
    tip->GetGameObject().SetActive(false);
}

engine::Routine WaitTip::Appear() {
    co_await engine::WaitForSecondsRealtime(1);
    GetGameObject().SetActive(true);
    if (CanvasGroup) engine::Tweens::Fade(CanvasGroup, 1, 0.1f).SetUpdate(true);
}

void WaitTip::OnDisable() {
    StopRoutine(delayed_);
    if (CanvasGroup) {
        // A fade left running would raise the alpha again after the reset.
        engine::Tweens::KillTweensOf(CanvasGroup);
        CanvasGroup->SetAlpha(0);
    }
}

}  // namespace yondo::ui
