#pragma once
// A label localised from the dictionary: when created, the object's Text shows the
// text of `Key` (when set) in the current language, and languages the game's font is
// not made for (all but zh, zht and en) switch the label to the built-in fallback font.
//
// Template component "TextHelper": "Key" (may be empty: the label keeps its text, only
// the font follows the language), "OriginStringValue" (the label's text as authored).

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace yondo {

class TextHelper : public engine::Component {
public:
    std::string Key;
    std::string OriginStringValue;

    // Localises the label again with a new key (labels made in code).
    void SetKey(std::string key);

    // Development actions: put the authored text back into an empty label; clear the
    // label's font and text.
    void DebugRecover();
    void DebugClean();

    // Makes "TextHelper" known to templates (once is enough; again is harmless).
    static void Register();

protected:
    void Awake() override { Localize(); }

private:
    void Localize();
};

}  // namespace yondo
