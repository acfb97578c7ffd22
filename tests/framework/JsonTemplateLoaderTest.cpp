// Object templates written as JSON: the tree, components and their
// properties, loading by resource path, and errors that name the template
// and the node.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/resources/JsonTemplateLoader.h"

using namespace engine;
using yondo::JsonTemplateLoader;

namespace {

// Turns JSON object templates into TemplateNode trees and live objects, and checks the result at
// both stages. The kDialog text is parsed directly for the tree checks, then written under a
// temporary resource root and instantiated by path for the checks on live components. The
// remaining tests give Read faulty input and compare its error string with the captured log. A
// LogCapture has to be created before Read is called, because the messages appear during that
// call.
constexpr const char* kDialog = R"({
  "name": "ShopDialog",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                  "sizeDelta": [0, 0]}],
  "children": [
    {"name": "Panel", "position": [0, -40],
     "components": [{"type": "RectTransform", "size": [600, 800]},
                    {"type": "Image", "sprite": "UI:Panel_Dialog", "fillOrigin": 1}],
     "children": [
       {"name": "Title", "active": false, "scale": [2, 2],
        "components": [{"type": "RectTransform", "size": [300, 60]},
                       {"type": "Text", "text": "商店", "fontSize": 40,
                        "alignment": "MiddleCenter", "color": "#FFD54A"}]}]},
    {"name": "Tabs", "components": [{"type": "ToggleGroup"}],
     "children": [
       {"name": "Balls", "components": [{"type": "Toggle", "group": "Tabs", "isOn": true}]},
       {"name": "Tubes", "components": [{"type": "Toggle", "group": "Tabs"}]}]}
  ]
})";

TEST(JsonTemplateLoader, ReadsTheTree) {
    std::string error;
    std::optional<TemplateNode> node = JsonTemplateLoader::Read(kDialog, "UI/ShopDialog", error);
    ASSERT_TRUE(node) << error;
    EXPECT_EQ(node->name, "ShopDialog");
    ASSERT_EQ(node->children.size(), 2u);
    const TemplateNode& panel = node->children[0];
    EXPECT_EQ(panel.position.y, -40);
    ASSERT_EQ(panel.components.size(), 2u);
    EXPECT_EQ(panel.components[1].type, "Image");
    // Every member but "type" is a property, kinds kept.
    EXPECT_EQ(panel.components[1].properties["sprite"].AsString(), "UI:Panel_Dialog");
    EXPECT_EQ(panel.components[1].properties["fillOrigin"].AsInt(), 1);
    // Element 1 of "size": [600, 800] is the height; the text is a whole number, yet it reads as a
    // float.
    EXPECT_EQ(panel.components[0].properties["size"][size_t(1)].AsFloat(), 800);
    const TemplateNode& title = panel.children.at(0);
    EXPECT_FALSE(title.active);
    EXPECT_EQ(title.scale.x, 2);
    EXPECT_EQ(title.scale.z, 1);  // two numbers leave z as it was
}

TEST(JsonTemplateLoader, LoadsByPathAndBuildsLiveObjects) {
    namespace fs = std::filesystem;
    tubesort_test::TempDir temp("tubesort-templates");
    const fs::path& root = temp.Path();
    // An ofstream creates no directories, so UI has to exist before the template is written.
    fs::create_directories(root / "UI");
    // The stream is a temporary: it closes at the end of this statement, so the whole text is on
    // disk before Instantiate reads it.
    std::ofstream(root / "UI" / "ShopDialog.json") << kDialog;

    // Registration has to come before Instantiate, which gets at the JSON file only through the
    // resource system.
    JsonTemplateLoader::Register();
    Driver driver;
    Resources& resources = driver.GetEngine().GetResources();
    resources.SetRoot(root);
    // The path is relative to the root and has no extension: "UI/ShopDialog" stands for
    // UI/ShopDialog.json.
    Ref<GameObject> dialog = resources.Instantiate("UI/ShopDialog");
    ASSERT_TRUE(dialog);
    // Find starts below the dialog, so its own name is not part of the path. Title is inactive and
    // must still be found.
    Ref<GameObject> title = dialog->Find("Panel/Title");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->IsActiveSelf());
    Ref<Text> text = title->GetComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "商店");
    EXPECT_EQ(text->GetFontSize(), 40);
    // "#FFD54A" splits into the byte pairs FF, D5 and 4A.
    EXPECT_EQ(text->GetColor(), Color::FromBytes(0xFF, 0xD5, 0x4A));
    // The sprite reference found the atlas picture.
    EXPECT_TRUE(dialog->Find("Panel")->GetComponent<Image>()->GetSprite());
    // Panel gives "size" and no anchors, and the two numbers arrive unchanged in sizeDelta.
    EXPECT_EQ(dialog->Find("Panel")->GetComponent<RectTransform>()->sizeDelta, (Vec2{600, 800}));
    // Object fields bind by path inside the instance.
    Ref<Toggle> tubes = dialog->Find("Tabs/Tubes")->GetComponent<Toggle>();
    // The template holds only the string "Tabs"; here it must have become a reference to the
    // ToggleGroup on that node.
    ASSERT_TRUE(tubes->GetGroup());
    tubes->Press();
    // Balls starts with isOn true, so it can only be off now if pressing Tubes reached it through
    // the shared group.
    EXPECT_FALSE(dialog->Find("Tabs/Balls")->GetComponent<Toggle>()->IsOn());
}

TEST(JsonTemplateLoader, UnknownComponentIsLeftOutAndNamed) {
    LogCapture log;
    std::string error;
    std::optional<TemplateNode> node = JsonTemplateLoader::Read(
        R"({"children": [{"name": "Tabs", "children": [{}, {},
             {"components": [{"type": "Toggel"}, {"type": "Image"}]}]}]})",
        "UI/ShopDialog", error);
    // An unknown component is no failure: Read still returns the tree and merely drops that entry.
    ASSERT_TRUE(node) << error;
    // A node without a name appears in the path by its index. The two empty objects take 0 and 1,
    // so the third child of Tabs is /Tabs/2.
    EXPECT_TRUE(log.Contains("ui: UI/ShopDialog /Tabs/2: unknown component \"Toggel\""));
    const TemplateNode& third = node->children[0].children[2];
    ASSERT_EQ(third.components.size(), 1u);
    EXPECT_EQ(third.components[0].type, "Image");
}

// One faulty template. The error is matched as a part of the message, so a row may give only its
// telling words.
struct BadCase {
    const char* what;
    const char* json;
    const char* error;  // what the error says, node first
};

class BadTemplate : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadTemplate, FailsNamingTheNode) {
    const BadCase& c = GetParam();
    LogCapture log;
    std::string error;
    EXPECT_FALSE(JsonTemplateLoader::Read(c.json, "UI/Broken", error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    // A fault in a node follows the template name after a blank, as in "UI/Broken /Panel/Ok: ...".
    // A fault of the text as a whole follows a colon, as in "UI/Broken: empty template".
    EXPECT_TRUE(log.Contains(std::string("ui: UI/Broken ") + c.error) ||
                log.Contains(std::string("ui: UI/Broken: ") + c.error))
        << c.what;
}

// Paths in the errors start at "/" for the root. The child whose name is the number 3 has no
// usable name, so its error says /0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplate,
    ::testing::Values(
        BadCase{"not JSON", "{\"name\": ", "not JSON"}, BadCase{"empty text", "", "empty template"},
        BadCase{"blanks only", "  \n\t ", "empty template"},
        BadCase{"the root is a list", "[1, 2]", "/: a node must be an object"},
        BadCase{"children not a list", R"({"children": {}})", "/: \"children\" must be a list"},
        BadCase{
            "a deep bad position",
            R"({"children": [{"name": "Panel", "children": [{"name": "Ok", "position": [1]}]}]})",
            "/Panel/Ok: \"position\" must be [x, y] or [x, y, z]"},
        BadCase{"a position of words", R"({"position": ["a", "b"]})",
                "/: \"position\" must hold numbers"},
        BadCase{"a component without a type", R"({"components": [{"sprite": "UI:A"}]})",
                "/: component 0 needs a \"type\" string"},
        BadCase{"a misspelt member", R"({"name": "A", "childs": []})",
                "/: unknown member \"childs\""},
        BadCase{"a name that is no string", R"({"children": [{"name": 3}]})",
                "/0: \"name\" must be a string"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the index is
        // used instead of the descriptions, which contain blanks.
        return "Case" + std::to_string(info.index);
    });

}  // namespace
