#pragma once
// The lookup every screen calls: T("GameBoard_Level") is the current language's text
// for a key, or the key itself when there is none (logged). T(key, args...) fills the
// text's placeholders; without arguments a text's placeholders stay as written.
//
//   LocalizedUtil::T(LString::UI_GAMEBOARD_CONTENT_PROP_REVOKE, 3)  // "Undo unlocks at level 3"

#include <array>
#include <string>
#include <string_view>

#include "framework/localization/LocalizedDict.h"
#include "framework/localization/TextFormat.h"

namespace yondo {

class LocalizedUtil {
public:
    static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";

    static std::string T(std::string_view key) { return LocalizedDict::Ins().Localized(key); }
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string T(std::string_view key, Args&&... args) {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(std::forward<Args>(args))...};
        return LocalizedDict::Ins().Localized(key, list);
    }
    template <class... Args>
    static std::string ToLocalized(std::string_view key, Args&&... args) {
        return T(key, std::forward<Args>(args)...);
    }

    // Line breaks ("\r\n", then "\r", then "\n") written as "$$$", and back as "\r\n".
    static std::string ReplaceNewLine(std::string_view text);
    static std::string RecoverNewLine(std::string_view text);
    // Whether any character is a common Chinese one (U+4E00 to U+9FA5).
    static bool ContainChinese(std::string_view utf8);
    // That, or any ASCII letter.
    static bool ContainChineseOrEnglish(std::string_view utf8);
};

}  // namespace yondo
