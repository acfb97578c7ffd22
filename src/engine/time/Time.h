#pragma once

// The frame clock of one engine. The loop writes it at the start of every
// frame; game code reads it (Engine::GetTime()).

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled seconds of this frame; fixedDeltaTime inside FixedUpdate
    float unscaledDeltaTime = 0;  // real seconds of this frame, clamped to maximumDeltaTime
    float timeScale = 1;          // 0 stops scaled time, routines' WaitForSeconds and fixed steps
    float fixedDeltaTime = 0.02f;          // seconds per fixed step, scaled time
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer real frame (a stall) counts as this long
    double time = 0;                       // scaled seconds since start, at the start of this frame
    double unscaledTime = 0;               // real seconds since start, at the start of this frame
    double fixedTime = 0;                  // scaled time of the last fixed step
    int64_t frameCount = 0;                // frames begun; the first frame is 1
    int64_t fixedStepCount = 0;            // fixed steps run since start
    bool inFixedStep = false;              // true while FixedUpdate runs
};

}  // namespace engine
