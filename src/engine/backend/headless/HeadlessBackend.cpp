/*
 * Delivers queued events in the order they were pushed and counts presented frames without drawing
 * them.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"

namespace engine {

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    while (!pending_.empty()) {
        out.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
}

void HeadlessBackend::Present(Engine& engine) {
    ++presentCount_;
    engine.GetGraphics().PresentUndrawn();
    if (paced_) {
        // Set before every wait, so a changed frame delta also changes the pacing.
        pacer_.SetPeriod(frameDelta_);
        pacer_.Wait();
    }
}

}  // namespace engine
