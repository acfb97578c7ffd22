#pragma once

// The game's view of the preference store: static calls that forward to the
// store the application binds at start (on its data folder). A Set is seen by
// every Get at once and reaches the disk shortly after, on the writer thread;
// Flush() (or Save()) waits until it is there, for moments that must not be
// lost (a purchase granted).
//
// Before Bind (or after Bind(nullptr)) the calls go to a store kept in memory
// for the run, and the first such call logs a warning: nothing is lost
// silently, and code under test needs no disk.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class PlayerPrefs {
public:
    // The store is not owned; it must outlive its binding.
    static void Bind(PreferenceStore* store);
    static PreferenceStore* Bound();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Waits until every change so far is on disk; true when all of them are.
    static bool Flush();
    static void Save() { Flush(); }
    // The bound store's revision: changes with every set, delete and binding.
    static uint64_t Revision();
};

}  // namespace engine
