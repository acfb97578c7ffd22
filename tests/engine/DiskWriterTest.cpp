#include "engine/storage/DiskWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using engine::DiskWriter;

namespace {

// Jobs run in the order handed over, off the calling thread (or inside Post
// when not in the background); follow-ups come back to the caller in the same
// order, only when it asks.
TEST(DiskWriterTest, JobsRunInOrderAndReportBackOnTheCallingThread) {
    for (bool background : {true, false}) {
        SCOPED_TRACE(background ? "background" : "inline");
        DiskWriter writer(background);
        EXPECT_EQ(writer.IsBackground(), background);
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<int> ran;       // by the jobs, in turn
        std::vector<int> reported;  // by the follow-ups
        std::atomic<int> offThread{0};
        for (int n = 1; n <= 50; ++n) {
            const uint64_t number = writer.Post([&, n]() -> DiskWriter::FollowUp {
                ran.push_back(n);
                if (std::this_thread::get_id() != caller) ++offThread;
                if (n % 10 != 0) return {};
                return [&, n] {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                    reported.push_back(n);
                };
            });
            EXPECT_EQ(number, static_cast<uint64_t>(n));
        }
        writer.Flush();
        EXPECT_EQ(ran.size(), 50u);
        for (size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], static_cast<int>(i) + 1);
        EXPECT_EQ(reported, (std::vector<int>{10, 20, 30, 40, 50}));
        EXPECT_EQ(offThread.load(), background ? 50 : 0);
    }
}

// WaitFor returns only once that job has run, however slow the ones before it.
TEST(DiskWriterTest, WaitingForAJobWaitsForEveryOneBeforeIt) {
    DiskWriter writer;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> done{0};
    writer.Post([gate, &done] {
        gate.wait();  // a flush that takes its time
        ++done;
        return DiskWriter::FollowUp{};
    });
    const uint64_t second = writer.Post([&done] {
        ++done;
        return DiskWriter::FollowUp{};
    });
    int doneAtRelease = -1;
    std::thread disk([&] {
        // Let the main thread reach its wait first (it passes either way when right).
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        doneAtRelease = done.load();
        release.set_value();
    });
    writer.WaitFor(second);
    EXPECT_EQ(done.load(), 2);
    disk.join();
    EXPECT_EQ(doneAtRelease, 0);
}

// Going away runs every job still waiting: nothing handed over is dropped.
TEST(DiskWriterTest, DestroyingTheWriterRunsEverythingHandedOver) {
    auto count = std::make_shared<std::atomic<int>>(0);
    {
        DiskWriter writer;
        for (int n = 0; n < 100; ++n) {
            writer.Post([count] {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                ++*count;
                return DiskWriter::FollowUp{};
            });
        }
    }
    EXPECT_EQ(count->load(), 100);
}

}  // namespace
