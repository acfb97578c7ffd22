/*
 * Puts the dictionary text for a key into the object's label and picks the fallback font where the
 * language needs it. Awake and SetKey both lead to Localize, while the two debug methods change
 * the label directly and ignore the key. Without a Text component they all do nothing to the
 * screen.
 */
#include "framework/localization/TextHelper.h"

#include "engine/render/TextStyle.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"

namespace yondo {

void TextHelper::Register() {
    engine::ComponentRegistry::Register<TextHelper>("TextHelper")
        .Field("Key", &TextHelper::Key)
        .Field("OriginStringValue", &TextHelper::OriginStringValue);
}

void TextHelper::SetKey(std::string key) {
    Key = std::move(key);
    Localize();
}

void TextHelper::Localize() {
    engine::Ref<engine::Text> label = GetComponent<engine::Text>();
    if (!label) return;
    // An empty key leaves the label's text alone, but the font check below still runs.
    if (!Key.empty()) label->SetText(LocalizedUtil::ToLocalized(Key));
    if (!IsMainLanguage(Localization::GetLanguage())) {
        label->SetFont(std::string(engine::kFallbackFontName));
    }
}

void TextHelper::DebugRecover() {
    engine::Ref<engine::Text> label = GetComponent<engine::Text>();
    // The test for empty text protects a label that already shows something. After DebugClean this
    // restores the text, not the font.
    if (label && label->GetText().empty()) label->SetText(OriginStringValue);
}

void TextHelper::DebugClean() {
    engine::Ref<engine::Text> label = GetComponent<engine::Text>();
    if (!label) return;
    label->SetFont({});
    label->SetText({});
}

}  // namespace yondo
