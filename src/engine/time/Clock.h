#pragma once

// The wall clock, injectable: everything that asks for "now" (day roll-overs,
// offer timers, cool-downs) goes through the engine's Clock so tests can move
// days forward with a ManualClock.

#include <cstdint>

namespace engine {

// A calendar date and time of day, without a time zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // Seconds from 1970-01-01 00:00:00 of the same calendar, as if it were UTC.
    int64_t ToEpochSeconds() const;
    static LocalDateTime FromEpochSeconds(int64_t seconds);
    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch (UTC), with the fraction.
    virtual double NowUnixSeconds() const = 0;
    // The local calendar date and time now.
    virtual LocalDateTime NowLocal() const = 0;
    int64_t NowUnix() const { return static_cast<int64_t>(NowUnixSeconds()); }
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    double NowUnixSeconds() const override;
    LocalDateTime NowLocal() const override;
};

// A clock that only moves when told, in a fixed time zone (UTC offset).
class ManualClock final : public Clock {
public:
    // Default: 2026-01-01 00:00:00 UTC, offset 0.
    explicit ManualClock(double unixSeconds = 1767225600.0, int utcOffsetSeconds = 0)
        : now_(unixSeconds), offset_(utcOffsetSeconds) {}

    double NowUnixSeconds() const override { return now_; }
    LocalDateTime NowLocal() const override;

    void Advance(double seconds) { now_ += seconds; }
    void SetUnixSeconds(double unixSeconds) { now_ = unixSeconds; }
    // Moves the clock so that the local time reads `local`.
    void SetLocal(const LocalDateTime& local);
    void SetUtcOffset(int seconds) { offset_ = seconds; }
    int GetUtcOffset() const { return offset_; }

private:
    double now_;
    int offset_;
};

}  // namespace engine
