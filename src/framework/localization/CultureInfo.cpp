/*
 * Looks up a language's number separators in a constant table built on the first call, so callers
 * may keep the returned reference while the program runs.
 */
#include "framework/localization/CultureInfo.h"

#include <array>

namespace yondo {

const CultureInfo& CultureInfo::Get(std::string_view name) {
    // Separators as the usual locale data gives them; "\u00a0" is a no-break space.
    static const std::array<CultureInfo, 14> kCultures = {{
        {"en-US", ".", ","},
        {"zh-CN", ".", ","},
        {"zh-TW", ".", ","},
        {"vi-VN", ",", "."},
        {"ja-JP", ".", ","},
        {"ko-KR", ".", ","},
        {"de-DE", ",", "."},
        {"fr-FR", ",", "\u202f"},
        {"ru-RU", ",", "\u00a0"},
        {"pt-PT", ",", "\u00a0"},
        {"es-ES", ",", "."},
        {"it-IT", ",", "."},
        {"nl-NL", ",", "."},
        {"th-TH", ".", ","},
    }};
    // Names must match exactly, case included: "fr-FR" finds its row, "fr-fr" does not.
    for (const CultureInfo& culture : kCultures) {
        if (culture.name == name) return culture;
    }
    // Unknown names get row 0, so en-US must stay first.
    return kCultures[0];
}

}  // namespace yondo
