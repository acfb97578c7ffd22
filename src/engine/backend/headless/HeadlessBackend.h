#pragma once

// The back end without a window: fixed frame steps, input only from a script,
// no output. Everything the game does runs on it (tests, bots, CI).

#include <deque>

#include "engine/backend/Backend.h"
#include "engine/time/FramePacer.h"

namespace engine {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(double frameDelta = 1.0 / 60.0) : frameDelta_(frameDelta) {}

    const char* GetName() const override { return "headless"; }
    void PollEvents(std::vector<InputEvent>& out) override;
    double GetFrameDelta() override { return frameDelta_; }
    // Marks the frame presented: its draw list is built when someone asks
    // for it (Graphics::LastFrame), never drawn; when paced, then waits until
    // the next frame is due on the wall clock.
    void Present(Engine& engine) override;

    // Paced: frames keep to the wall clock (one each frame delta) instead of
    // running as fast as they can; the game's time still moves by the fixed
    // delta. For a headless game left running, not for bots and tests.
    void SetPaced(bool paced) { paced_ = paced; }

    // Scripted input: delivered at the start of the next frame, in order.
    void Push(InputEvent event) { pending_.push_back(std::move(event)); }
    void SetFrameDelta(double seconds) { frameDelta_ = seconds; }
    double GetFrameDeltaSetting() const { return frameDelta_; }
    int64_t GetPresentCount() const { return presentCount_; }

private:
    double frameDelta_;
    std::deque<InputEvent> pending_;
    int64_t presentCount_ = 0;
    bool paced_ = false;
    FramePacer pacer_;
};

}  // namespace engine
