#include "client/SUtility.h"
#include "client/TimeUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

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

namespace {

TEST(TimeUtilTest, FormatTimeInUtc) {
    struct Case {
        std::int64_t stamp;
        std::optional<std::string_view> format;
        const char* text;
    };
    const Case cases[] = {
        {0, std::nullopt, "1970-01-01 00:00:00"},
        {1767225599, std::nullopt, "2025-12-31 23:59:59"},
        {1709164800, "dd/MM/yyyy", "29/02/2024"},
        {3723, "HH:mm:ss (UTC)", "01:02:03 (UTC)"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::TimeUtil::FormatTime(c.stamp, c.format), c.text);
}

}  // namespace
