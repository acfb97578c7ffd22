#pragma once

// A sound loaded by resource path ("Audio/click"). Clips never unload, so a
// clip stays valid for the life of its Audio. The null clip plays nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    uint32_t id = 0;  // 0 = none

    explicit operator bool() const { return id != 0; }
    bool operator==(const AudioClip&) const = default;
};

struct AudioClipInfo {
    std::string path;     // the resource path it was loaded by
    std::string file;     // the file on disk
    double duration = 0;  // seconds; 0 when the header could not tell
};

// Seconds of sound in a RIFF/WAVE file's first bytes, from its format and
// data chunks; 0 when it is not a WAV file this can read.
double WavDuration(std::string_view bytes);

}  // namespace engine
