/*
 * Edits one line of text kept as UTF-8, while counting and cutting it in code points. While the
 * field is focused, Update reads the frame's input and passes it to AppendText, Backspace or
 * DeactivateInputField. Edits and SetText go through ShowText, which refreshes the drawn text and
 * the placeholder, before they raise onValueChanged. Configure writes the fields directly, so its
 * text is shown only by a later call such as the one in Awake.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "base/Utf8.h"
#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::u32string Utf8Decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes: 110 means one, 1110
        // two, 11110 three; -1 marks a byte that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text fails here, before text[i + k] could read past
        // it. Bad input advances by one byte, so decoding picks up again at the next valid lead
        // byte.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each further byte adds six. C3 A9 gives 3, then 3 *
        // 64 + 41 = 233, U+00E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Looks at text_ as typed so far, so a second '.' or '@' is refused, and '-' passes in numbers
// only at index 0: typing "1-2.5.6" into an empty decimal field leaves "12.56".
bool InputField::Accepts(char32_t c, size_t charIndex) const {
    if (c < 0x20 || c == 0x7F) return false;  // one line: no controls, no line breaks
    switch (contentType_) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && charIndex == 0);
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && charIndex == 0) ||
                   (c == '.' && text_.find('.') == std::string::npos);
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            // Letters of any script, spaces and apostrophes.
            return IsAsciiLetter(c) || c >= 0x80 || c == ' ' || c == '\'';
        case ContentType::EmailAddress:
            if (c == '@') return text_.find('@') == std::string::npos;
            return IsDigit(c) || IsAsciiLetter(c) ||
                   std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) !=
                       std::u32string_view::npos;
    }
    return false;
}

// Content type and validator are not consulted here; only the limit applies.
void InputField::SetText(std::string text, bool notify) {
    if (characterLimit_ > 0 && Utf8Length(text) > static_cast<size_t>(characterLimit_)) {
        std::u32string cps = Utf8Decode(text);
        // Decoding yields at least as many code points as Utf8Length counted, so this resize only
        // shortens.
        cps.resize(characterLimit_);
        text.clear();
        for (char32_t c : cps) Utf8Append(text, c);
    }
    bool changed = text != text_;
    text_ = std::move(text);
    ShowText();
    if (changed && notify) onValueChanged.Invoke(text_);
}

std::string InputField::GetDisplayText() const {
    if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
        return std::string(Utf8Length(text_), kAsterisk);
    }
    return text_;
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    SetText(text_);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    ShowText();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    focused_ = true;
    focusTime_ = GetEngine().GetTime().unscaledTime;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls this again returns at once and onEndEdit
    // fires once per edit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
    std::string before = text_;
    for (char32_t c : Utf8Decode(typed)) {
        size_t index = Utf8Length(text_);
        // The limit ends the loop, whereas a refused character is skipped and the rest can still
        // go in. The index is counted afresh each time because text_ grows in the loop.
        if (characterLimit_ > 0 && index >= static_cast<size_t>(characterLimit_)) break;
        if (!Accepts(c, index)) continue;
        if (validator_) {
            c = validator_(text_, index, c);
            if (c == 0 || !Accepts(c, index)) continue;
        }
        Utf8Append(text_, c);
    }
    focusTime_ = GetEngine().GetTime().unscaledTime;  // the caret shows while typing
    ShowText();
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a multi-byte character goes whole:
    // in 61 C3 A9 cut moves from 2 to 1 and "a" remains.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.erase(cut);
    ShowText();
    onValueChanged.Invoke(text_);
}

bool InputField::IsCaretVisible() const {
    if (!focused_) return false;
    // Half a second on, half off, starting on.
    double since = GetEngine().GetTime().unscaledTime - focusTime_;
    return std::fmod(since, 1.0) < 0.5;
}

void InputField::ShowText() {
    if (Text* t = textComponent_.Get()) t->SetText(GetDisplayText());
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnPointerClick(const PointerEvent&) {
    ActivateInputField();
}

void InputField::Awake() {
    Selectable::Awake();
    SetText(text_, false);
}

void InputField::Update() {
    if (!focused_) return;
    Input& input = GetEngine().GetInput();
    // A press that lands outside the field takes the keyboard away.
    if (input.WasPointerPressed()) {
        // A press on nothing counts as outside. Returning below leaves the same frame's typed text
        // unused.
        Ref<GameObject> hit = input.GetPressHit();
        if (!hit || !hit->IsChildOf(GetGameObject())) {
            DeactivateInputField();
            return;
        }
    }
    // Typed text goes in before Enter is looked at, so characters from the same frame are in the
    // text onEndEdit reports.
    if (!input.GetTextInput().empty()) AppendText(input.GetTextInput());
    if (input.GetKeyDown(Key::Backspace)) Backspace();
    if (input.GetKeyDown(Key::Enter)) DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Configure(const ComponentConfig& config) {
    Selectable::Configure(config);
    text_ = config.GetString("text", text_);
    characterLimit_ = std::max(0, config.GetInt("characterLimit", characterLimit_));
    if (config.Has("contentType")) {
        // The order must match ContentType, because the index of the match is cast to it.
        static constexpr std::string_view kNames[] = {
            "Standard",      "Autocorrected", "IntegerNumber",
            "DecimalNumber", "Alphanumeric",  "Name",
            "EmailAddress",  "Password",      "Pin"};
        std::string name = config.GetString("contentType");
        bool found = false;
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (name == kNames[i]) contentType_ = static_cast<ContentType>(i), found = true;
        }
        if (!found) config.Warn("unknown contentType \"" + name + "\"");
    }
    if (config.Has("textComponent")) textComponent_ = config.GetComponent<Text>("textComponent");
    if (config.Has("placeholder")) placeholder_ = config.GetComponent<Graphic>("placeholder");
}

}  // namespace engine
