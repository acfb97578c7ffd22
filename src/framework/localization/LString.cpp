/*
 * Expands the key list a second time, into an array, and hands each dictionary's name to the
 * shared LocalizedDict, whose result the loaders return unchanged.
 */
#include "framework/localization/LString.h"

#include <array>

#include "framework/localization/LocalizedDict.h"

namespace yondo {

std::span<const std::string_view> LString::All() {
#define TUBESORT_LSTRING_NAME(name) std::string_view(#name),
    // Static, so the returned span stays valid after the call. Each name brings its own comma.
    static constexpr std::array kAll = {TUBESORT_LSTRING_KEYS(TUBESORT_LSTRING_NAME)};
#undef TUBESORT_LSTRING_NAME
    return kAll;
}

bool LString::Load_TolmoText() {
    return LocalizedDict::Ins().Load("TolmoText");
}

bool LString::Load_ScriptText() {
    return LocalizedDict::Ins().Load("ScriptText");
}

bool LString::Load_UITemplateText() {
    return LocalizedDict::Ins().Load("UITemplateText");
}

}  // namespace yondo
