#pragma once

// FramePacer: holds a loop to a steady number of frames a second on a
// monotonic clock. Each frame is due one period after the one before, so the
// rate stays exact on average however long a single wait overshoots; a loop
// that falls more than a frame behind starts counting again from now rather
// than rushing through the frames it missed.

namespace engine {

class FramePacer {
public:
    explicit FramePacer(double period = 1.0 / 60) : period_(period) {}

    double GetPeriod() const { return period_; }
    // Refresh rates change with the display the window is on.
    void SetPeriod(double seconds) { period_ = seconds > 0 ? seconds : period_; }

    // Seconds to wait at `now` before the next frame may start; 0 when it is due.
    double WaitBefore(double now) const { return due_ > now ? due_ - now : 0; }
    // A frame starts at `now` (after the wait): the next is due a period later.
    void FrameStarted(double now) {
        due_ = !started_ || now > due_ + period_ ? now + period_ : due_ + period_;
        started_ = true;
    }
    // The display itself held the last frame back (a present that waited for
    // vertical sync): the next frame is due at once and the display paces.
    void DisplayWaited(double now) { due_ = now; }

    // Sleeps on the steady clock until the next frame is due, then starts it.
    void Wait();

private:
    double period_;
    double due_ = 0;
    bool started_ = false;
};

// Seconds on the steady clock, for pacing.
double SteadySeconds();

}  // namespace engine
