/*
 * Ties the pacer's arithmetic to the steady clock; Wait reads the time again after sleeping, so
 * FrameStarted sees the real start.
 */
#include "engine/time/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FramePacer::Wait() {
    if (double wait = WaitBefore(SteadySeconds()); wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    FrameStarted(SteadySeconds());
}

}  // namespace engine
