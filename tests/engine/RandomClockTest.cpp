// Random conventions and seeding; calendar arithmetic of the clocks.

#include <gtest/gtest.h>

#include <set>

#include "engine/random/Random.h"
#include "engine/time/Clock.h"

using namespace engine;

namespace {

TEST(RandomTest, IntRangeExcludesTheUpperBoundAndCoversTheRest) {
    Random random(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = random.Range(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7);
        seen.insert(n);
    }
    // With 2000 draws over four values, a missing one means that it cannot be drawn at all. The
    // fixed seed makes the result repeatable.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed range gives back the lower bound.
    EXPECT_EQ(random.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 2^32 - 1, more than an int can hold, so the draw must not
        // work it out in int.
        int n = random.Range(-2147483647 - 1, 2147483647);
        EXPECT_LT(n, 2147483647);
    }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random random(7);
    for (int i = 0; i < 10000; ++i) {
        float x = random.Range(-50.0f, 50.0f);
        ASSERT_GE(x, -50.0f);
        ASSERT_LE(x, 50.0f);
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedSameDrawsAndReseedingRestarts) {
    Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // A single unequal draw is enough, as two seeds may agree now and then.
        differs = differs || x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
    a.Seed(9);
    b.Seed(9);
    EXPECT_EQ(a.Next(), b.Next());
}

TEST(ClockTest, LocalDateTimeRoundTripsAndKnowsTheWeekday) {
    struct Case {
        LocalDateTime t;
        int64_t seconds;
        int weekday;
    };
    // Weekdays count from Sunday as 0, so Thursday 1 January 1970 is 4. The last row lies one
    // second before the epoch, where division has to round down to land on the previous day.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0, 4},
        {{2026, 1, 1, 0, 0, 0}, 1767225600, 4},
        {{2024, 2, 29, 23, 59, 59}, 1709251199, 4},
        {{1969, 12, 31, 23, 59, 59}, -1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToEpochSeconds(), c.seconds);
        EXPECT_EQ(LocalDateTime::FromEpochSeconds(c.seconds), c.t);
        EXPECT_EQ(c.t.DayOfWeek(), c.weekday);
    }
}

TEST(ClockTest, ManualClockCrossesMidnightInItsTimeZone) {
    ManualClock clock(1767225600.0, 8 * 3600);  // 2026-01-01 08:00 at UTC+8
    clock.SetLocal({2026, 1, 1, 23, 59, 30});
    EXPECT_EQ(clock.NowLocal().day, 1);
    // 23:59:30 plus 45 seconds is 00:00:15 on the next local day.
    clock.Advance(45);
    const LocalDateTime t = clock.NowLocal();
    EXPECT_EQ(t, (LocalDateTime{2026, 1, 2, 0, 0, 15}));
    // Eight hours behind local time it is 16:00:15, still 1 January in UTC, so only the local date
    // has changed.
    EXPECT_EQ(clock.NowUnix(), (LocalDateTime{2026, 1, 1, 16, 0, 15}.ToEpochSeconds()));
}

}  // namespace
