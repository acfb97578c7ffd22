#pragma once
// Shared time stamps and duration texts. A stamp is whole seconds from the Unix
// epoch measured between local date-times ("now" in local time minus the epoch in
// local time), which equals Unix time while the zone offset does not change.
// "Now" comes from the engine's wall clock, so tests can move across midnight.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A local calendar date and time of day, to the second.
using DateTime = std::chrono::local_seconds;

struct SUtility {
    // Stamps

    static std::int64_t Stamp_NowDateTime();
    static std::int64_t Stamp_TimeToStamp(DateTime dateTime);
    static DateTime Stamp_StampToTime(std::int64_t timeStamp);
    static std::int64_t Stamp_Today_00_00_00();
    static std::int64_t Stamp_Today_23_59_59();
    static std::int64_t Stamp_Date_00_00_00(DateTime now);
    static std::int64_t Stamp_Date_23_59_59(DateTime now);

    // Local date-time of the engine's wall clock now.
    static DateTime Now();
    // A local date-time from its parts (month 1-12).
    static DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0);

    // Texts

    // "mm:ss" below one hour, "hh:mm:ss" from one hour; empty for exactly 0.
    static std::string Kit_NumToTime(float time);

    // Dialog entrances, on real time; `_action` runs at the end when given.

    // Drops in from above the screen: to 100 px below its place in 0.3 s, then up
    // into place in 0.1 s.
    static void UI_DialogAnimation_1(engine::Ref<engine::GameObject> content,
                                     std::function<void()> _action = nullptr);
    // Pops in: from nothing to 1.2 in 0.2 s, then to 1 in 0.1 s.
    static void UI_DialogAnimation_Scale(engine::Ref<engine::GameObject> content,
                                         std::function<void()> _action = nullptr);
};

}  // namespace game
