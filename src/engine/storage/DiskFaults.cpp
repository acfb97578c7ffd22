/*
 * Keeps two process-wide settings in atomics that guard no other data, so relaxed ordering is
 * enough: a writer on another thread picks up a new value at some later read, not at a promised
 * moment.
 */
#include "engine/storage/DiskFaults.h"

#include <atomic>
#include <thread>

namespace engine {

namespace {

std::atomic<long long> syncDelayUs{0};
std::atomic<bool> full{false};

}  // namespace

void DiskFaults::SetSyncDelay(std::chrono::microseconds delay) {
    syncDelayUs.store(delay.count(), std::memory_order_relaxed);
}

void DiskFaults::SetFull(bool value) {
    full.store(value, std::memory_order_relaxed);
}

bool DiskFaults::IsFull() {
    return full.load(std::memory_order_relaxed);
}

void DiskFaults::BeforeSync() {
    const long long us = syncDelayUs.load(std::memory_order_relaxed);
    if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace engine
