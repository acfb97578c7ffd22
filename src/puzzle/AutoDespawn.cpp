/*
 * Runs one timed routine per object that hands it back to the EffectManager.
 */
#include "puzzle/AutoDespawn.h"

#include "puzzle/EffectManager.h"

namespace game {

void AutoDespawn::StartCountdown() {
    // Without this, the countdown of an earlier play would cut a replay short.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
}

engine::Routine AutoDespawn::Countdown() {
    co_await engine::WaitForSeconds(destroyTime);
    if (auto effects = EffectManager::Ins()) {
        effects->DeSpawn(engine::Ref<engine::GameObject>(&GetGameObject()));
    }
}

}  // namespace game
