#pragma once
// What the fuzz targets share: a check whose failure is a finding, quiet logs,
// and an in-memory preference store with a known key for the encrypted values.

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/security/AESKey.h"

namespace fuzzsupport {

// A property that must hold; aborting hands the input to the fuzzer as a crash.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

// Only errors are kept, and none is printed: millions of runs would drown the output.
inline void QuietLog() {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::Log::SetHook([](const engine::LogLine&) { return false; });
}

// A plain store in memory, bound for the run, and a test "AESKey" pair.
struct TestPreferences {
    TestPreferences() {
        engine::PlayerPrefs::Bind(store.get());
        yondo::AESKey::Load("AESKey", "key=0123456789abcdef0123456789abcdef\niv=fedcba9876543210",
                            yondo::KeyCipher::AES);
    }
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::CreateInMemory();
};

}  // namespace fuzzsupport
