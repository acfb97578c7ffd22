#pragma once
// A weekly window in which the in-house advert is hidden, from the configuration's
// "AdHideTime": [[startDay, endDay], [startHour, endHour]], days 0 = Sunday to 6 =
// Saturday, hours from startHour up to (not including) endHour. The days run in
// week order from Monday, so [5,1] is Friday to Monday over the weekend and [0,0]
// is Sunday alone.
//
//   AdShowTime window;
//   if (AdShowTime::From(config.AdHideTime, window) && !window.IsShow(now)) ...
//
// A value of any other shape (not two pairs of whole numbers, days outside 0-6)
// is no window at all: the advert is shown, and the value is logged once per call.

#include <cstdint>
#include <vector>

#include "engine/time/Clock.h"
#include "framework/json/JCollection.h"

namespace game {

class AdShowTime {
public:
    // The window `hideTime` describes; false (and a warning) when it has another shape.
    static bool From(const yondo::JPtr<yondo::JArray>& hideTime, AdShowTime& window);

    // Weekdays of the window, in Monday-first order, from StartDay to EndDay; the
    // range wraps over the end of the week when EndDay comes first.
    void GetWeekDays(int startDay, int endDay);
    // False inside the window (the advert is hidden), true outside.
    bool IsShow(const engine::LocalDateTime& now);

    engine::LocalDateTime StartDate, EndDate;  // not filled
    std::int32_t StartDay = 0, EndDay = 0;
    std::int32_t StartHour = 0, EndHour = 0;
    bool IsSatShow = false, IsSunShow = false;  // not used
    std::vector<int> weekDays;
    static constexpr int allWeekDays[7] = {1, 2, 3, 4, 5, 6, 0};
};

}  // namespace game
