#pragma once
// On a pooled effect: gives the object back to the effect spawner a while
// after it was played.

#include "engine/scene/Component.h"

namespace game {

class AutoDespawn : public engine::Component {
public:
    float destroyTime = 1.0f;  // seconds, scaled game time

    // Starts (or starts over) the countdown; the effect spawner calls it on every play.
    void StartCountdown();

private:
    engine::Routine Countdown();
    engine::RoutineHandle countdown_;
};

}  // namespace game
