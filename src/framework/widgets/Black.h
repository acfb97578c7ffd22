#pragma once
// Black: the full-screen fade cover, on scaled game time.
//
//   Black::FadeOutIn(1, swapScreens, done);  // dark after 0.5 s, swap, clear after 1 s, done
//   Black::FadeIn(0.5f, nullptr);            // starts dark and clears
//
// A new fade kills the running one first, so its callbacks never run. A
// callback whose screen is gone by then is the caller's to guard (hold it by
// handle).

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/pool/Singleton.h"

namespace yondo::ui {

class Black : public Singleton<Black> {
public:
    engine::Ref<engine::CanvasGroup> CanvasGroup;

    static void FadeOutIn(float duration, std::function<void()> onFadeOut,
                          std::function<void()> onFadeIn);
    static void FadeIn(float duration, std::function<void()> onFadeIn);

protected:
    void Awake() override;

private:
    void Begin(float alpha);
    void Finish(std::function<void()> onFadeIn);
    engine::Sequence s;
};

}  // namespace yondo::ui
