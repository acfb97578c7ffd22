/*
 * Shows one short message at a time on a single reused tip object: the first call spawns it on
 * ModTip, later calls give it new text and restart its sequence, whose last step deactivates the
 * object.
 */
#include "framework/widgets/CommonTip.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/widgets/ModMenu.h"

namespace yondo::ui {

void CommonTip::Show(std::string_view text) {
    engine::Ref<CommonTip> tip = Ins();
    if (!tip) {
        engine::Ref<ModTip> root = ModTip::Ins();
        if (!root) return;
        engine::Ref<engine::GameObject> o = root->Spawn(kTemplate);
        tip = o ? o->GetComponent<CommonTip>() : nullptr;
        if (!tip) return;
    }
    tip->ShowText(text);
}

void CommonTip::ShowText(std::string_view text) {
    GetGameObject().SetActive(true);
    GetGameObject().SetAsLastSibling();
    if (Content) Content->SetText(std::string(text));
    if (CanvasGroup) CanvasGroup->SetAlpha(0);
    // The running sequence has to end first, or its old fade and its closing SetActive(false)
    // would cut the new tip short.
    se.Kill();
    engine::Ref<engine::GameObject> self(GetGameObject());
    se = engine::Tweens::Sequence().SetUpdate(true).SetTarget(self);
    if (CanvasGroup) se.Append(engine::Tweens::Fade(CanvasGroup, 1, 0.2f));
    se.AppendInterval(1.2f);
    if (CanvasGroup) se.Append(engine::Tweens::Fade(CanvasGroup, 0, 0.6f));
    se.AppendCallback([self] {
        if (self) self->SetActive(false);
    });
}

}  // namespace yondo::ui
