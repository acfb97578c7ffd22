/*
 * Runs ForEachAsync with steps that answer at once, later or not at all. It moves to the next item
 * when the step calls the function it was given, and runs the final callback after the last one.
 */
#include "client/AsyncExt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using game::AsyncExt;

TEST(AsyncExtTest, EmptySequenceCallsBackAtOnce) {
    int done = 0;
    // The step fails the test if entered, so an empty list must go straight to the final callback.
    AsyncExt::ForEachAsync(
        std::vector<int>{}, [](int, std::function<void()>) { FAIL(); }, [&] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST(AsyncExtTest, NextItemWaitsForTheCallBack) {
    std::string log;
    std::vector<std::function<void()>> pending;
    AsyncExt::ForEachAsync(
        std::vector<std::string>{"a", "b", "c"},
        [&](const std::string& item, std::function<void()> next) {
            log += item;
            if (item == "b") {
                pending.push_back(std::move(next));  // answers later
            } else {
                next();
            }
        },
        [&] { log += "!"; });
    // The walk is parked at b; calling the stored function logs c and then the final mark.
    EXPECT_EQ(log, "ab");
    ASSERT_EQ(pending.size(), 1u);
    pending[0]();
    EXPECT_EQ(log, "abc!");
}

TEST(AsyncExtTest, NeverCallingBackStopsTheWalk) {
    std::string log;
    bool done = false;
    AsyncExt::ForEachAsync(
        std::vector<int>{1, 2, 3},
        [&](int item, std::function<void()> next) {
            log += std::to_string(item);
            if (item != 2) next();
        },
        [&] { done = true; });
    EXPECT_EQ(log, "12");
    EXPECT_FALSE(done);
}

TEST(AsyncExtTest, LongSynchronousSequenceDoesNotRecurse) {
    // Were each next() to start the following item inside itself, 200000 nested calls could
    // exhaust the stack.
    std::vector<int> items(200000, 1);
    long sum = 0;
    bool done = false;
    AsyncExt::ForEachAsync(
        items,
        [&](int item, std::function<void()> next) {
            sum += item;
            next();
        },
        [&] { done = true; });
    EXPECT_EQ(sum, 200000);
    EXPECT_TRUE(done);
}

}  // namespace
