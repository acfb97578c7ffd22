/*
 * Forwards each static call to the store chosen by Store(): the bound one, or a fallback created
 * on first need. The only state here is that pointer and the fallback.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

PreferenceStore* bound = nullptr;

PreferenceStore& Store() {
    // Tested on every call, so a new binding takes effect at once, even after the fallback has
    // been used.
    if (bound) return *bound;
    static std::unique_ptr<PreferenceStore> fallback = [] {
        std::fprintf(
            stderr,
            "[warning] prefs: PlayerPrefs used before Bind; values are kept in memory only\n");
        return PreferenceStore::CreateInMemory();
    }();
    return *fallback;
}

}  // namespace

void PlayerPrefs::Bind(PreferenceStore* store) {
    // Values already set in the fallback are not copied across; unbinding returns to the same
    // fallback with its values intact.
    bound = store;
}
PreferenceStore* PlayerPrefs::Bound() {
    return bound;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
bool PlayerPrefs::Flush() {
    // False on the in-memory fallback, which has no disk to reach.
    return Store().Flush();
}
uint64_t PlayerPrefs::Revision() {
    // Stores draw revisions from one shared counter, so two different stores never report the same
    // number.
    return Store().Revision();
}

}  // namespace engine
