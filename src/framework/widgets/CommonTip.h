#pragma once
// CommonTip: the short floating tip ("UI/CommonTip", spawned once on ModTip and
// then only shown and hidden). It fades in over 0.2 s, stays 1.2 s and fades
// out over 0.6 s on real time; a new tip restarts the timing with its text.

#include <string_view>

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/pool/Singleton.h"

namespace yondo::ui {

class CommonTip : public Singleton<CommonTip> {
public:
    static constexpr const char* kTemplate = "UI/CommonTip";

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::Text> Content;

    static void Show(std::string_view text);

private:
    void ShowText(std::string_view text);
    engine::Sequence se;
};

}  // namespace yondo::ui
