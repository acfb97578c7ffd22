/*
 * Runs a screen fade as one tween sequence on the single Black object. Begin ends any running
 * fade, shows the object and opens the sequence; the fade steps are appended, and Finish adds the
 * hiding and the last callback. Without a live Black a fade returns at once and its callbacks are
 * not called.
 */
#include "framework/widgets/Black.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace yondo::ui {

void Black::Awake() {
    GetGameObject().SetActive(false);
}

void Black::Begin(float alpha) {
    s.Kill();
    GetGameObject().SetActive(true);
    if (CanvasGroup) CanvasGroup->SetAlpha(alpha);
    s = engine::Tweens::Sequence().SetTarget(engine::Ref<engine::GameObject>(GetGameObject()));
}

void Black::Finish(std::function<void()> onFadeIn) {
    engine::Ref<engine::GameObject> self(GetGameObject());
    s.AppendCallback([self, onFadeIn = std::move(onFadeIn)] {
        // Hidden before the callback, so that onFadeIn may start another fade without having its
        // cover switched off.
        if (self) self->SetActive(false);
        if (onFadeIn) onFadeIn();
    });
}

void Black::FadeOutIn(float duration, std::function<void()> onFadeOut,
                      std::function<void()> onFadeIn) {
    engine::Ref<Black> black = Ins();
    if (!black) return;
    black->Begin(0);
    // With no CanvasGroup an interval of the same length stands in, so the callbacks keep their
    // timing.
    if (black->CanvasGroup)
        black->s.Append(engine::Tweens::Fade(black->CanvasGroup, 1, duration / 2));
    else
        black->s.AppendInterval(duration / 2);
    black->s.AppendCallback([onFadeOut = std::move(onFadeOut)] {
        if (onFadeOut) onFadeOut();
    });
    if (black->CanvasGroup)
        black->s.Append(engine::Tweens::Fade(black->CanvasGroup, 0, duration / 2));
    else
        black->s.AppendInterval(duration / 2);
    black->Finish(std::move(onFadeIn));
}

void Black::FadeIn(float duration, std::function<void()> onFadeIn) {
    engine::Ref<Black> black = Ins();
    if (!black) return;
    black->Begin(1);
    if (black->CanvasGroup)
        black->s.Append(engine::Tweens::Fade(black->CanvasGroup, 0, duration));
    else
        black->s.AppendInterval(duration);
    black->Finish(std::move(onFadeIn));
}

}  // namespace yondo::ui
