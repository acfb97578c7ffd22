/*
 * Checks the clock text made from a float number of seconds: 90 gives 01:30, 3723 gives 01:02:03,
 * and 360000 gives 100 hours without wrapping into days.
 */
#include "core/SUtility.h"

#include <gtest/gtest.h>

namespace {

using game::SUtility;

TEST(SUtilityTest, NumToTime) {
    struct Case {
        float time;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, ""},
        {59.9f, "00:59"},
        {119.0f, "01:59"},
        {0.5f, "00:00"},
        {3599.0f, "59:59"},
        {3600.0f, "01:00:00"},
        {3723.0f, "01:02:03"},
        {90.0f, "01:30"},
        {360000.0f, "100:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(SUtility::Kit_NumToTime(c.time), c.text) << c.time;
}

}  // namespace
