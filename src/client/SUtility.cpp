/*
 * Converts between local date-times and second stamps, formats durations and plays two dialog
 * entrances. Every stamp passes through Stamp_TimeToStamp, which subtracts the local date-time of
 * the Unix epoch; Stamp_StampToTime adds the same value back, so the two undo each other while the
 * clock and zone stay the same. The day bounds are cut in local time first and converted
 * afterwards, so they follow the player's midnight rather than UTC's.
 */
#include "client/SUtility.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/render/CanvasSpace.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/ObjectTweens.h"

namespace game {

using namespace std::chrono;

namespace {

DateTime FromEngine(const engine::LocalDateTime& t) {
    return DateTime{seconds{t.ToEpochSeconds()}};
}

// The local date-time of the Unix epoch as seconds of its own calendar. A system
// clock knows the zone's history; any other clock has one fixed offset.
std::int64_t LocalEpoch(const engine::Clock& clock) {
    // The zone's offset in 1970 can differ from today's, so the system clock asks localtime_r for
    // second 0 itself.
    if (dynamic_cast<const engine::SystemClock*>(&clock)) {
        std::time_t zero = 0;
        std::tm tm{};
        localtime_r(&zero, &tm);
        return engine::LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                     tm.tm_hour,        tm.tm_min,     tm.tm_sec}
            .ToEpochSeconds();
    }
    // Local time minus Unix time is the fixed offset: on a clock two hours ahead of UTC this gives
    // 7200, so local 02:00 on 1 January 1970 becomes stamp 0.
    return clock.NowLocal().ToEpochSeconds() - clock.NowUnix();
}

// Returned by reference, so the fallback used while no engine exists has to be static.
const engine::Clock& WallClock() {
    static const engine::SystemClock system;
    engine::Engine* engine = engine::Engine::Current();
    if (engine) return engine->GetClock();
    return system;
}

}  // namespace

DateTime SUtility::MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
    // A day past the end of a valid month rolls over, as 30 February 2023 becomes 2 March; hours,
    // minutes and seconds beyond their range carry over too.
    local_days date{std::chrono::year{year} / month / day};
    return date + hours{hour} + minutes{minute} + seconds{second};
}

DateTime SUtility::Now() {
    return FromEngine(WallClock().NowLocal());
}

std::int64_t SUtility::Stamp_TimeToStamp(DateTime dateTime) {
    return dateTime.time_since_epoch().count() - LocalEpoch(WallClock());
}

DateTime SUtility::Stamp_StampToTime(std::int64_t timeStamp) {
    return DateTime{seconds{LocalEpoch(WallClock()) + timeStamp}};
}

std::int64_t SUtility::Stamp_NowDateTime() {
    return Stamp_TimeToStamp(Now());
}

std::int64_t SUtility::Stamp_Date_00_00_00(DateTime now) {
    return Stamp_TimeToStamp(floor<days>(now));
}

// Names the last second inside the day, so the next midnight is this stamp plus one.
std::int64_t SUtility::Stamp_Date_23_59_59(DateTime now) {
    return Stamp_TimeToStamp(floor<days>(now) + hours{23} + minutes{59} + seconds{59});
}

std::int64_t SUtility::Stamp_Today_00_00_00() {
    return Stamp_Date_00_00_00(Now());
}

std::int64_t SUtility::Stamp_Today_23_59_59() {
    return Stamp_Date_23_59_59(Now());
}

std::string SUtility::Kit_NumToTime(float time) {
    // Only exact zero gives the empty text; 0.5 truncates to 0 and still reads "00:00".
    if (time == 0.0f) return {};
    const long t = static_cast<long>(time);
    const long h = t / 3600;
    // Minutes come from what the whole hours leave: 3725 gives h = 1, then 125 / 60 = 2, and s =
    // 5, so "01:02:05".
    const long m = static_cast<long>(time - static_cast<float>(h * 3600)) / 60;
    const long s = t % 60;
    char text[48];
    if (t < 3600) {
        std::snprintf(text, sizeof text, "%02ld:%02ld", m, s);
    } else {
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", h, m, s);
    }
    return text;
}

}  // namespace game

namespace game {

void SUtility::UI_DialogAnimation_1(engine::Ref<engine::GameObject> content,
                                    std::function<void()> _action) {
    // With no content nothing is played and _action is not called either, so a caller cannot rely
    // on it for cleanup.
    if (!content) return;
    content->SetLocalPosition({0, engine::canvas::kHeight, 0});
    engine::Sequence s = engine::Tweens::Sequence().SetUpdate(true).SetTarget(content);
    s.Append(engine::Tweens::LocalMove(content, {0, -100, 0}, 0.3f))
        .Append(engine::Tweens::LocalMove(content, {0, 0, 0}, 0.1f));
    if (_action) s.AppendCallback(std::move(_action));
}

void SUtility::UI_DialogAnimation_Scale(engine::Ref<engine::GameObject> content,
                                        std::function<void()> _action) {
    if (!content) return;
    content->SetLocalScale({0, 0, 0});
    engine::Sequence s = engine::Tweens::Sequence().SetUpdate(true).SetTarget(content);
    s.Append(engine::Tweens::Scale(content, 1.2f, 0.2f))
        .Append(engine::Tweens::Scale(content, 1.0f, 0.1f));
    // Appended behind both scale steps, so it runs after 0.3 s.
    if (_action) s.AppendCallback(std::move(_action));
}

}  // namespace game
