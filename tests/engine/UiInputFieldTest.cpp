// Text fields: typed text through the keyboard path, the character limit,
// content types and the validator, password masking in what is drawn (never
// in the text), and the end of an edit.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

// Builds a canvas with one text field in its centre and drives it with pointer and keyboard
// events. Events are pushed to the driver and take effect on a step; after that the field holds
// the real text, while its Text component holds what is shown. The keyboard reaches the field only
// while it has focus, so a test clicks the centre before it types. The extra panel below gives a
// place to click away from the field.
struct FieldFixture {
    FieldFixture() {
        Scene& scene = driver.GetScene();
        Ref<GameObject> root = MakeCanvas(scene, "Canvas");
        Ref<GameObject> box = Panel(scene, root, "Field", 0, 0, 300, 60);
        Ref<GameObject> label = Box(scene, box, "Text", 0, 0, 280, 50);
        shown = label->AddComponent<Text>();
        Ref<GameObject> hint = Box(scene, box, "Placeholder", 0, 0, 280, 50);
        placeholder = hint->AddComponent<Text>();
        placeholder->SetText("Password");
        field = box->AddComponent<InputField>();
        field->SetTextComponent(shown);
        field->SetPlaceholder(placeholder);
        Panel(scene, root, "Elsewhere", 0, -400, 100, 100);
    }
    // Sends the whole string as one text event and steps once, so a change listener hears one call
    // per Type, not one per character.
    void Type(const std::string& text) {
        InputEvent e;
        e.type = InputEventType::TextInput;
        e.text = text;
        driver.Push(e);
        driver.Step();
    }
    // The parameter type needs its namespace because inside this struct the plain name Key means
    // this method. Press and release reach the same step, so a test for a held key has to push its
    // own events.
    void Key(engine::Key key) {
        driver.Push(InputEvent::KeyEvent(InputEventType::KeyDown, key));
        driver.Push(InputEvent::KeyEvent(InputEventType::KeyUp, key));
        driver.Step();
    }
    // The texts the frame drew.
    std::vector<std::string> Drawn() {
        driver.Step();
        std::vector<std::string> out;
        for (const DrawCommand& cmd : driver.GetEngine().GetGraphics().GetLastFrame().commands) {
            if (const auto* t = std::get_if<TextDraw>(&cmd.what)) out.push_back(t->text);
        }
        return out;
    }

    // Declared first, so destroyed last, after the references to objects in its scene.
    Driver driver;
    Ref<InputField> field;
    Ref<Text> shown;
    Ref<Text> placeholder;
};

struct TypingCase {
    const char* what;
    InputField::ContentType type;
    // 0 sets no limit, as the cases that keep their whole input show.
    int limit;
    std::string typed;
    std::string expected;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, KeepsOnlyWhatTheRulesAllow) {
    const TypingCase& c = GetParam();
    FieldFixture f;
    f.field->SetContentType(c.type);
    f.field->SetCharacterLimit(c.limit);
    f.driver.Click(Centre());
    ASSERT_TRUE(f.field->IsFocused());
    f.Type(c.typed);
    EXPECT_EQ(f.field->GetText(), c.expected) << c.what;
}

using CT = InputField::ContentType;
// A refused character is dropped and the text after it still goes in: "-12-3a4" loses its second
// minus and the a, leaving "-1234". Refused characters take no room under a limit either, so the
// pin input "12a3456789" still yields six digits, "123456".
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(
        TypingCase{"anything goes", CT::Standard, 0, "Hi, 你好!", "Hi, 你好!"},
        TypingCase{"the limit counts characters, not bytes", CT::Standard, 4, "你好世界再见",
                   "你好世界"},
        TypingCase{"one line: no line breaks or tabs", CT::Standard, 0, "a\nb\tc", "abc"},
        TypingCase{"whole numbers: a sign only in front", CT::IntegerNumber, 0, "-12-3a4", "-1234"},
        TypingCase{"decimals: one point", CT::DecimalNumber, 0, "3.1.4", "3.14"},
        TypingCase{"pin: digits only", CT::Pin, 6, "12a3456789", "123456"},
        TypingCase{"letters and digits", CT::Alphanumeric, 0, "ab_c-9 Z", "abc9Z"},
        TypingCase{"e-mail: one @", CT::EmailAddress, 0, "me@x@y.com", "me@xy.com"},
        TypingCase{"names: letters of any script, no digits", CT::Name, 0, "Li 李2'", "Li 李'"},
        TypingCase{"passwords keep every character", CT::Password, 8, "p@ss w0rd!", "p@ss w0r"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST(InputField, ValidatorRefusesOrReplaces) {
    FieldFixture f;
    // Refuses vowels, turns lower-case into upper-case.
    f.field->SetValidator([](const std::string&, size_t, char32_t c) -> char32_t {
        if (std::u32string_view(U"aeiou").find(c) != std::u32string_view::npos) return 0;
        // 't' becomes 116 - 97 + 65 = 84, which is 'T'; a space falls outside the range and passes
        // unchanged.
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    });
    f.field->SetCharacterLimit(5);
    f.driver.Click(Centre());
    // The first t, the b, the space, the s and the r fill the limit of five; the later t, n and g
    // find no room.
    f.Type("tube sorting");
    EXPECT_EQ(f.field->GetText(), "TB SR");  // the refused ones do not count to the limit
}

TEST(InputField, PasswordIsMaskedWhereDrawnOnly) {
    FieldFixture f;
    f.field->SetContentType(CT::Password);
    // The placeholder shows while empty.
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"Password"}));
    f.driver.Click(Centre());
    f.Type("tübe");
    EXPECT_EQ(f.field->GetText(), "tübe");
    std::vector<std::string> drawn = f.Drawn();
    EXPECT_EQ(drawn, (std::vector<std::string>{"****"}));  // one star per character
    f.Key(Key::Backspace);
    EXPECT_EQ(f.field->GetText(), "tüb");
    f.Key(Key::Backspace);
    EXPECT_EQ(f.field->GetText(), "tü");
    // Two characters but three bytes, so the stars follow characters. The mask is written to the
    // Text component, not to the field's own text.
    EXPECT_EQ(f.shown->GetText(), "**");
}

TEST(InputField, EditEndsOnEnterOrATapElsewhere) {
    FieldFixture f;
    std::vector<std::string> ended, changed;
    f.field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    f.field->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });

    f.Type("ignored");  // not focused: the keyboard goes nowhere
    EXPECT_EQ(f.field->GetText(), "");

    f.driver.Click(Centre());
    f.Type("ab");
    f.Key(Key::Enter);
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));

    // A new click keeps the old text and the next character goes on its end, giving "abc".
    f.driver.Click(Centre());
    f.Type("c");
    f.driver.Click({360, 240});  // on another panel
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab", "abc"}));
    f.Type("d");
    EXPECT_EQ(f.field->GetText(), "abc");
    // Neither typing without focus nor ending an edit reports a change.
    EXPECT_EQ(changed, (std::vector<std::string>{"ab", "abc"}));

    // A field that is not interactable never takes the keyboard.
    f.field->SetInteractable(false);
    f.driver.Click(Centre());
    EXPECT_FALSE(f.field->IsFocused());
}

TEST(InputField, SetTextIsCutToTheLimit) {
    FieldFixture f;
    f.field->SetCharacterLimit(3);
    f.field->SetText("金币一百");
    EXPECT_EQ(f.field->GetText(), "金币一");
    // Lowering the limit cuts the text already held, not only later input.
    f.field->SetCharacterLimit(2);
    EXPECT_EQ(f.field->GetText(), "金币");
}

TEST(Utf8, MalformedBytesReadAsReplacement) {
    // E4 opens a three-byte sequence that ends too early; it and the BD after it become one
    // replacement character apiece.
    EXPECT_EQ(Utf8Decode("a\xE4\xBD"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(Utf8Decode("\xC3\xBC!"), U"ü!");
    // FF cannot begin a sequence, so it is replaced alone and decoding resumes at the x.
    EXPECT_EQ(Utf8Decode("\xFFx"), (std::u32string{0xFFFD, U'x'}));
}

}  // namespace

TEST(InputField, AHeldBackspaceKeepsDeleting) {
    FieldFixture f;
    f.driver.Click(Centre());
    f.Type("tube");
    // The window repeats the press while the key is held, with no release between.
    for (int repeat = 0; repeat < 3; ++repeat) {
        f.driver.Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Backspace));
        f.driver.Step();
    }
    EXPECT_EQ(f.field->GetText(), "t");
    // The release itself deletes nothing; the three presses took "tube" to "tub", "tu" and "t".
    f.driver.Push(InputEvent::KeyEvent(InputEventType::KeyUp, Key::Backspace));
    f.driver.Step();
    EXPECT_EQ(f.field->GetText(), "t");
}
