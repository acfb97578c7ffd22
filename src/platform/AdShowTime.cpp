/*
 * Turns a configured pair of day and hour ranges into a weekly hiding window and tests local times
 * against it. From checks the JSON and fills the window; IsShow then lists the window's weekdays
 * and compares day and hour.
 */
#include "platform/AdShowTime.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "framework/json/JToken.h"

namespace game {

namespace {

// A whole number written as a JSON number, within a sane range.
std::optional<int> WholeNumber(const yondo::JPtr<yondo::JToken>& token) {
    if (!token || !token->IsNumber()) return std::nullopt;
    const std::optional<double> value = token->GetDouble();
    // The floor test refuses 9.5 and also NaN, which equals nothing; the 1e6 limit refuses
    // infinity and keeps the cast within int.
    if (!value || std::floor(*value) != *value || std::fabs(*value) > 1e6) return std::nullopt;
    return static_cast<int>(*value);
}

// [a, b] as two whole numbers.
bool Pair(const yondo::JPtr<yondo::JToken>& token, int& a, int& b) {
    yondo::JPtr<yondo::JArray> pair = token ? token->GetArray() : nullptr;
    if (!pair || pair->Count() != 2) return false;
    const std::optional<int> first = WholeNumber(pair->At(0)), second = WholeNumber(pair->At(1));
    if (!first || !second) return false;
    // Both outputs are written only after both elements pass.
    a = *first, b = *second;
    return true;
}

}  // namespace

bool AdShowTime::From(const yondo::JPtr<yondo::JArray>& hideTime, AdShowTime& window) {
    int startDay = 0, endDay = 0, startHour = 0, endHour = 0;
    // The count is tested before At(0) and At(1) are read.
    const bool sound = hideTime && hideTime->Count() == 2 &&
                       Pair(hideTime->At(0), startDay, endDay) &&
                       Pair(hideTime->At(1), startHour, endHour) && startDay >= 0 &&
                       startDay <= 6 && endDay >= 0 && endDay <= 6;
    if (!sound) {
        engine::Log::Warning("ads", "AdHideTime " + (hideTime ? hideTime->ToString() : "null") +
                                        " is not [[day,day],[hour,hour]] with days 0-6; "
                                        "the advert is shown");
        return false;
    }
    // A refused value returns before this point, so the caller's window is left as it was.
    window = AdShowTime();
    window.StartDay = startDay, window.EndDay = endDay;
    window.StartHour = startHour, window.EndHour = endHour;
    window.GetWeekDays(startDay, endDay);
    return true;
}

void AdShowTime::GetWeekDays(int startDay, int endDay) {
    weekDays.clear();
    const int* begin = std::begin(allWeekDays);
    const int* end = std::end(allWeekDays);
    const int* first = std::find(begin, end, startDay);
    const int* last = std::find(begin, end, endDay);
    if (first == end || last == end) return;  // From admits days 0-6 only
    // Positions in the Monday-first table decide the wrap. [5,1] gives i = 4 and j = 0, so the
    // list is 1, then 5, 6, 0; [0,0] gives i = j = 6 and the list 0.
    const int i = static_cast<int>(first - begin), j = static_cast<int>(last - begin);
    if (j < i) {
        for (int k = 0; k <= j; ++k) weekDays.push_back(allWeekDays[k]);
        for (int k = i; k < 7; ++k) weekDays.push_back(allWeekDays[k]);
    } else {
        for (int k = i; k <= j; ++k) weekDays.push_back(allWeekDays[k]);
    }
}

bool AdShowTime::IsShow(const engine::LocalDateTime& now) {
    GetWeekDays(StartDay, EndDay);
    const bool today =
        std::find(weekDays.begin(), weekDays.end(), now.DayOfWeek()) != weekDays.end();
    // Each listed day has the same hours: [5,1] with [9,17] hides from 9:00 to 16:59 on four
    // separate days. Equal hours hide nothing.
    return !(today && StartHour <= now.hour && now.hour < EndHour);
}

}  // namespace game
