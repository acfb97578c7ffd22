#pragma once
// WaitTip: the waiting indicator outside the stack. Show() blocks touches at
// once but stays invisible for the first second of real time, then fades in
// over 0.1 s, so a quick answer never flashes it. Hide() takes it away.

#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/pool/Singleton.h"

namespace yondo::ui {

class WaitTip : public Singleton<WaitTip> {
public:
    engine::Ref<engine::CanvasGroup> CanvasGroup;

    static void Show();
    static void Hide();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine Appear();
    engine::RoutineHandle delayed_;
};

}  // namespace yondo::ui
