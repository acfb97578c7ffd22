// Work posted from other threads runs on the frame loop, in order, once.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/driver/Driver.h"

using namespace engine;

namespace {

TEST(MainThreadQueueTest, PostsFromManyThreadsRunOnTheMainThreadInPostOrderPerThread) {
    Driver driver;
    MainThreadQueue& queue = driver.GetEngine().GetMainThreadQueue();
    const std::thread::id mainId = std::this_thread::get_id();
    constexpr int kThreads = 4, kPerThread = 500;
    // One list per posting thread. The lists need no lock as long as the posted work runs on the
    // main thread alone, which offMain checks.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are copied because the work runs after the loops have ended. The
                // captured references outlive the Step that drains the queue.
                queue.Post([&, t, i] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // Joining first means all 4 * 500 = 2000 items are waiting, so a single Step has to drain
    // them.
    for (auto& th : threads) th.join();
    EXPECT_EQ(queue.GetPendingCount(), size_t(kThreads * kPerThread));
    driver.Step();
    EXPECT_EQ(queue.GetPendingCount(), 0u);
    EXPECT_EQ(offMain.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread));
        // Order is checked within each thread only, as the threads may interleave freely.
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingRunsNextFrame) {
    Driver driver;
    MainThreadQueue& queue = driver.GetEngine().GetMainThreadQueue();
    std::vector<int64_t> frames;
    queue.Post([&] {
        frames.push_back(driver.GetFrame());
        queue.Post([&] { frames.push_back(driver.GetFrame()); });
    });
    driver.Step(2);
    // The outer work runs in frame 1 and its own post waits for frame 2. Draining until empty
    // would give {1, 1}.
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST(MainThreadQueueTest, ThrowingWorkDoesNotStopTheRest) {
    Driver driver;
    MainThreadQueue& queue = driver.GetEngine().GetMainThreadQueue();
    int ran = 0;
    // The throwing item goes first, so the counter moves only if the drain carries on past the
    // exception.
    queue.Post([] { throw std::runtime_error("peer answer broken"); });
    queue.Post([&] { ++ran; });
    LogCapture log;
    driver.Step();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.Count("main-queue: peer answer broken"), 1);
}

}  // namespace
