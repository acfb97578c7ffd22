#include "engine/audio/AudioClip.h"

namespace engine {
namespace {
uint32_t Le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
           (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
}
}  // namespace

double WavDuration(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return 0;
    uint32_t byteRate = 0;
    size_t at = 12;
    // Chunks: "fmt " gives the byte rate, "data" the length; others are skipped.
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        uint32_t size = Le32(bytes, at + 4);
        if (id == "fmt " && at + 8 + 12 <= bytes.size()) {
            byteRate = Le32(bytes, at + 8 + 8);
        } else if (id == "data") {
            return byteRate ? static_cast<double>(size) / byteRate : 0;
        }
        uint64_t next = uint64_t(at) + 8 + size + (size & 1);  // chunks are padded to even sizes
        if (next > bytes.size()) return 0;
        at = static_cast<size_t>(next);
    }
    return 0;
}

}  // namespace engine
