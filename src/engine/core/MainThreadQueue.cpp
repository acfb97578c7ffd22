/*
 * Gathers callables under a mutex and runs them in posting order on the thread that calls Drain.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue and lets the lock go before any work runs, so work can call
        // Post without deadlocking.
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            // A standard exception is logged and the rest of the batch still runs.
            Log::Error("main-queue", e.what());
        }
    }
    return batch.size();
}

size_t MainThreadQueue::GetPendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
