#pragma once

// InputField: one line of typed text. A tap focuses it; typed text (the back
// end's text input) goes in at the end, Backspace takes the last character
// off, Enter or a tap elsewhere ends the edit (onEndEdit). Characters pass
// the content type's rule, then the validator, then the character limit
// (counted in characters, not bytes); a character that fails is dropped.
// Password and Pin show one '*' per character in the drawn text; GetText()
// keeps the real text.
//
// Template properties: "text", "characterLimit" (0 = none), "contentType"
// (a name below), "textComponent", "placeholder" (child paths), plus
// Selectable's.

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    // Numbers as the usual UI input field content types.
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
    };

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    // Decides each typed character: returns it (or a replacement) to accept,
    // 0 to refuse. Called with the text so far and where the character goes.
    using Validator =
        std::function<char32_t(const std::string& text, size_t charIndex, char32_t added)>;

    // Text
    const std::string& GetText() const { return text_; }
    // Replaces the text (cut to the character limit); onValueChanged when it changed.
    void SetText(std::string text, bool notify = true);
    // What the text component shows: the text, or stars for passwords.
    std::string GetDisplayText() const;

    // Rules
    int GetCharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);  // 0 = none
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);
    void SetValidator(Validator validator) { validator_ = std::move(validator); }
    static constexpr char kAsterisk = '*';

    // Parts
    Ref<Text> GetTextComponent() const { return textComponent_; }
    void SetTextComponent(Ref<Text> text) { textComponent_ = text, ShowText(); }
    void SetPlaceholder(Ref<Graphic> placeholder) { placeholder_ = placeholder, ShowText(); }

    // Editing
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typed text as the keyboard sends it, character by character.
    void AppendText(std::string_view typed);
    void Backspace();

    // Whether the caret shows now (it blinks while focused).
    bool IsCaretVisible() const;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Configure(const ComponentConfig& config) override;

private:
    bool Accepts(char32_t c, size_t charIndex) const;
    void ShowText();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Validator validator_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    double focusTime_ = 0;
};

// UTF-8 helpers the field edits with.
size_t Utf8Length(std::string_view text);
// Code points of the text; malformed bytes read as U+FFFD.
std::u32string Utf8Decode(std::string_view text);

}  // namespace engine
