#pragma once

// The one door from other threads into the game: Post() from any thread, and
// the frame loop runs everything posted, in order, once per frame (right after
// the frame's events are read, before the first pass). Work posted while the
// queue drains runs next frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was posted before the call; returns how many ran. Main thread only.
    size_t Drain();
    size_t GetPendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
