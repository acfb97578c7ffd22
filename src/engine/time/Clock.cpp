/*
 * Converts between day counts and calendar dates in integer arithmetic and builds the clocks'
 * local times on it. ManualClock stores UTC seconds and adds its offset when read; SystemClock
 * asks the platform.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day last; January and February belong to the
    // year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of that March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division truncates toward zero, so a negative quotient with a remainder needs one less:
    // second -1 gives day -1, and FromEpochSeconds reads 1969-12-31 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

int LocalDateTime::DayOfWeek() const {
    // The remainder is negative before 1970, hence the + 7 below: day -1 gives (-1 + 7 + 4) % 7 =
    // 3, a Wednesday.
    const int64_t days = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday (4).
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int64_t LocalDateTime::ToEpochSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromEpochSeconds(int64_t seconds) {
    LocalDateTime t;
    const int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    t.minute = static_cast<int>(rest / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

double SystemClock::NowUnixSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemClock::NowLocal() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime ManualClock::NowLocal() const {
    // Floor, not a plain cast, so that -0.5 belongs to second -1 rather than 0.
    return LocalDateTime::FromEpochSeconds(static_cast<int64_t>(std::floor(now_)) + offset_);
}

void ManualClock::SetLocal(const LocalDateTime& local) {
    now_ = static_cast<double>(local.ToEpochSeconds() - offset_);
}

}  // namespace engine
