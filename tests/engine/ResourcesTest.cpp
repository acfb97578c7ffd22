// Templates: registered components, field binding by child name, build order,
// bad data; text resources and path safety.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/EngineTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Points at the running fixture's journal. The stubs write through it without a check, so they can
// be instantiated only between the fixture's SetUp and TearDown.
enginetest::Journal* gJournal = nullptr;

// Stands in for a screen: binds two fields by child name, one by explicit path.
class BoardStub : public Component {
public:
    Ref<GameObject> btnBack;
    Ref<GameObject> title;
    Ref<GameObject> explicitPath;
    int rows = 0;
    std::string caption;
    // Captured during Awake, because reading btnBack after Instantiate returns could not show that
    // binding came first.
    bool boundAtAwake = false;

protected:
    // GetObject takes a path from the property of that name, or else looks for a child with the
    // name itself. BoardTemplate sets only panelButton, so btnBack is found by name and title
    // stays null.
    void Configure(const ComponentConfig& config) override {
        gJournal->push_back("board.Configure");
        btnBack = config.GetObject("btnBack");
        title = config.GetObject("title");
        explicitPath = config.GetObject("panelButton");
        // The fallback differs from the member's initial 0, so -1 means Configure ran without a
        // rows property.
        rows = config.GetInt("rows", -1);
        caption = config.GetString("caption", "none");
    }
    void Awake() override {
        gJournal->push_back("board.Awake");
        boundAtAwake = static_cast<bool>(btnBack);
    }
    void OnEnable() override { gJournal->push_back("board.OnEnable"); }
};

// Journals under the object's name, so several buttons in one template can be told apart.
class ButtonStub : public Component {
protected:
    void Awake() override { gJournal->push_back(GetGameObject().GetName() + ".Awake"); }
    void OnEnable() override { gJournal->push_back(GetGameObject().GetName() + ".OnEnable"); }
};

// Fields declared at registration, no Configure of its own.
class Fields : public Component {
public:
    // These initialisers are the expected defaults. They are mostly non-zero, so a missing
    // property that reset its field instead of leaving it alone would be noticed.
    bool destroy = true;
    int count = 7;
    float speed = 1.5f;
    std::string clip = "Audio/click";
    Vec3 offset{1, 1, 0};
    Ref<GameObject> btnBack;
    Ref<ButtonStub> button;
    std::vector<Ref<GameObject>> stars;
    std::vector<std::string> langs;
};

// Builds GameBoard with a btnBack child and a second button two levels down at Panel/Inner/btnOk.
// AddChild hands back the new child, so the chained AddComponent applies to the child and not to
// the parent.
TemplateNode BoardTemplate() {
    TemplateNode root{"GameBoard"};
    PropertyValue props = PropertyValue::MakeMap();
    props.Set("rows", 3).Set("panelButton", "Panel/Inner/btnOk");
    root.AddComponent("BoardStub", props);
    root.AddChild({"btnBack"}).AddComponent("ButtonStub");
    TemplateNode panel{"Panel"};
    // Inactive so that the order test can separate waking from enabling: btnOk below it gets the
    // first but not the second.
    panel.active = false;
    TemplateNode inner{"Inner"};
    inner.AddChild({"btnOk"}).AddComponent("ButtonStub");
    panel.AddChild(inner);
    root.AddChild(panel);
    return root;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before anything is instantiated, since the stubs journal from Configure
        // onwards.
        gJournal = &journal;
        ComponentRegistry::Register<BoardStub>("BoardStub");
        ComponentRegistry::Register<ButtonStub>("ButtonStub");
        root = temp_.Path();
        std::filesystem::create_directories(root / "UI");
        engine.GetResources().SetRoot(root);
    }
    void TearDown() override { gJournal = nullptr; }
    // Paths are relative to the resource root. An ofstream does not create directories, so only
    // the root itself and UI, made in SetUp, can be written to.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }

    enginetest::Journal journal;
    Engine engine;
    // Refers into engine, which therefore has to be declared above it.
    Resources& resources = engine.GetResources();
    tubesort_test::TempDir temp_{"tubesort-res"};
    std::filesystem::path root;
};

TEST_F(ResourcesTest, InstanceIsConfiguredBeforeAwakeAndEnabledAfterAllAwake) {
    Ref<GameObject> ui = engine.GetScene().Create("UI");
    Ref<GameObject> board = resources.Instantiate(BoardTemplate(), ui);
    ASSERT_TRUE(board);
    // The path from the scene root and the path from the board must reach the same object, which
    // shows the instance really was placed under the given parent.
    EXPECT_EQ(engine.GetScene().Find("UI/GameBoard/Panel/Inner/btnOk"),
              board->Find("Panel/Inner/btnOk"));
    Ref<BoardStub> stub = board->GetComponent<BoardStub>();
    ASSERT_TRUE(stub);
    EXPECT_EQ(stub->btnBack, board->FindChild("btnBack"));
    EXPECT_EQ(stub->explicitPath, board->Find("Panel/Inner/btnOk"));
    EXPECT_FALSE(stub->title);  // no such child, no property: stays null
    EXPECT_EQ(stub->rows, 3);
    EXPECT_EQ(stub->caption, "none");
    EXPECT_TRUE(stub->boundAtAwake);
    // The button under the inactive panel wakes but is not enabled.
    EXPECT_EQ(journal, (enginetest::Journal{"board.Configure", "board.Awake", "btnBack.Awake",
                                            "btnOk.Awake", "board.OnEnable", "btnBack.OnEnable"}));
    EXPECT_FALSE(board->Find("Panel/Inner/btnOk")->IsActiveInHierarchy());
}

TEST_F(ResourcesTest, RegisteredFieldsTakeTheirPropertiesOrKeepDefaults) {
    // Each Field call ties a property name to a member pointer, which lets the registry fill the
    // component without a Configure override.
    ComponentRegistry::Register<Fields>("Fields")
        .Field("destroy", &Fields::destroy)
        .Field("count", &Fields::count)
        .Field("speed", &Fields::speed)
        .Field("clip", &Fields::clip)
        .Field("offset", &Fields::offset)
        .Field("btnBack", &Fields::btnBack)
        .Field("button", &Fields::button)
        .Field("stars", &Fields::stars)
        .Field("langs", &Fields::langs);
    TemplateNode root{"Dialog"};
    root.AddChild({"btnBack"}).AddComponent("ButtonStub");
    root.AddChild({"Star1"});
    root.AddChild({"Star2"});
    // Leaves out speed and btnBack on purpose, so one component mixes supplied values with a
    // default and a binding by name.
    PropertyValue withValues = PropertyValue::MakeMap();
    withValues.Set("destroy", false)
        .Set("count", 3)
        .Set("clip", "Audio/coin")
        .Set("offset", PropertyValue::MakeList({2, 3}))
        .Set("button", "btnBack")
        .Set("stars", PropertyValue::MakeList({"Star1", "Star2", nullptr}))
        .Set("langs", PropertyValue::MakeList({"zh", "en"}));
    // Both Fields components sit on childless siblings of btnBack and the stars, so their names
    // have to resolve beyond the component's own object.
    root.AddChild({"WithValues"}).AddComponent("Fields", withValues);
    root.AddChild({"Defaults"}).AddComponent("Fields");

    Ref<GameObject> dialog = resources.Instantiate(root);
    Ref<Fields> set = dialog->FindChild("WithValues")->GetComponent<Fields>();
    Ref<Fields> dflt = dialog->FindChild("Defaults")->GetComponent<Fields>();
    ASSERT_TRUE(set && dflt);
    EXPECT_FALSE(set->destroy);
    EXPECT_EQ(set->count, 3);
    EXPECT_EQ(set->speed, 1.5f);
    EXPECT_EQ(set->clip, "Audio/coin");
    // Two list entries are enough for a Vec3: they replace x and y, and z is 0.
    EXPECT_EQ(set->offset, (Vec3{2, 3, 0}));
    // The property names an object, but the field is a Ref to a component, so binding goes on to
    // fetch the ButtonStub from that object.
    EXPECT_EQ(set->button, dialog->FindChild("btnBack")->GetComponent<ButtonStub>());
    // The null entry keeps its slot as an empty Ref, so positions in the list still match the
    // positions in the data.
    ASSERT_EQ(set->stars.size(), 3u);
    EXPECT_EQ(set->stars[1], dialog->FindChild("Star2"));
    EXPECT_FALSE(set->stars[2]);
    EXPECT_EQ(set->langs, (std::vector<std::string>{"zh", "en"}));

    EXPECT_TRUE(dflt->destroy);
    EXPECT_EQ(dflt->count, 7);
    EXPECT_EQ(dflt->clip, "Audio/click");
    EXPECT_EQ(dflt->offset, (Vec3{1, 1, 0}));
    EXPECT_EQ(dflt->btnBack, dialog->FindChild("btnBack"));  // bound by its name
    EXPECT_TRUE(dflt->stars.empty());
}

TEST_F(ResourcesTest, TwoInstancesOfOneTemplateAreIndependent) {
    resources.AddTemplate("UI/GameBoard", BoardTemplate());
    Ref<GameObject> a = resources.Instantiate("UI/GameBoard");
    Ref<GameObject> b = resources.Instantiate("UI/GameBoard");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Binding must find the child in the component's own instance; a reference shared through the
    // template would point b at the button of a.
    EXPECT_EQ(b->GetComponent<BoardStub>()->btnBack, b->FindChild("btnBack"));
    EXPECT_EQ(resources.LoadTemplate("UI/GameBoard"), resources.LoadTemplate("UI/GameBoard"));
}

TEST_F(ResourcesTest, UnknownComponentIsSkippedWithOneLineNamingTheNode) {
    TemplateNode node{"Shop"};
    // Deliberately a name that is not registered. The object is still built, and only the
    // component is left out.
    node.AddChild({"Tabs"}).AddComponent("Toggel");
    LogCapture log;
    Ref<GameObject> shop = resources.Instantiate(node, {}, "UI/ShopDialog");
    ASSERT_TRUE(shop);
    // Counting all lines as well as the exact one shows that nothing else was logged. The third
    // argument to Instantiate supplies the source name, followed by the node's path from the
    // template root.
    EXPECT_EQ(log.GetLines().size(), 1u);
    EXPECT_EQ(log.Count("resources: UI/ShopDialog /Tabs: unknown component \"Toggel\""), 1);
}

TEST_F(ResourcesTest, BindingPathThatLeadsNowhereIsReported) {
    TemplateNode node{"Board"};
    PropertyValue props = PropertyValue::MakeMap();
    // The template has no children, so the path cannot resolve. The field stays null, and the
    // report gives the root node's own path as a single slash.
    props.Set("panelButton", "Panel/Missing");
    node.AddComponent("BoardStub", props);
    LogCapture log;
    Ref<GameObject> board = resources.Instantiate(node, {}, "UI/Board");
    EXPECT_FALSE(board->GetComponent<BoardStub>()->explicitPath);
    EXPECT_EQ(log.Count("UI/Board /: panelButton: no object at \"Panel/Missing\""), 1);
}

TEST_F(ResourcesTest, MissingOrEscapingPathsYieldNoneWithOneLine) {
    Write("secret.txt", "x");
    // One plain missing name, two relative paths that climb out, an absolute path and an empty
    // one. "UI/../../secret" goes down one level and up two, ending above the root.
    const char* paths[] = {"UI/Nowhere", "../secret", "/etc/passwd", "UI/../../secret", ""};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // Created anew for each path, so the count below covers just this path's three calls, one
        // line for each.
        LogCapture log;
        EXPECT_FALSE(resources.LoadTemplate(path));
        EXPECT_FALSE(resources.Instantiate(path));
        EXPECT_FALSE(resources.LoadText(path));
        EXPECT_EQ(log.GetLines().size(), 3u);
    }
    // A failed Instantiate must not leave a partly built object in the scene.
    EXPECT_EQ(engine.GetScene().GetRootCount(), 0u);
}

TEST_F(ResourcesTest, TextResourceFoundWithOrWithoutExtension) {
    Write("Data.json", "{\"a\":1}");
    Write("UI/Words.txt", "hello");
    Write("Plain", "bare");
    // Data and UI/Words are found by adding an extension, Plain and Data.json by their exact
    // names. The value_or call turns a missing resource into a failed comparison instead of a read
    // of an empty optional.
    EXPECT_EQ(resources.LoadText("Data").value_or(""), "{\"a\":1}");
    EXPECT_EQ(resources.LoadText("UI/Words").value_or(""), "hello");
    EXPECT_EQ(resources.LoadText("Plain").value_or(""), "bare");
    EXPECT_EQ(resources.LoadText("Data.json").value_or(""), "{\"a\":1}");
}

TEST_F(ResourcesTest, RegisteredLoaderReadsTemplateFilesAndReportsTheirErrors) {
    // A toy format: one line "name=component".
    Resources::RegisterTemplateLoader(".tpl",
                                      [](std::string_view text, std::string_view,
                                         std::string& error) -> std::optional<TemplateNode> {
                                          // Splits at the first equals sign, so "Good=ButtonStub"
                                          // becomes a node named Good carrying a ButtonStub.
                                          size_t eq = text.find('=');
                                          if (eq == text.npos) {
                                              // This text reaches the log after the resource path,
                                              // which is what the Bad case below looks for.
                                              error = "expected name=component";
                                              return std::nullopt;
                                          }
                                          TemplateNode node{std::string(text.substr(0, eq))};
                                          node.AddComponent(std::string(text.substr(eq + 1)));
                                          return node;
                                      });
    Write("UI/Good.tpl", "Good=ButtonStub");
    Write("UI/Bad.tpl", "garbage");
    Ref<GameObject> good = resources.Instantiate("UI/Good");
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->GetComponent<ButtonStub>());
    LogCapture log;
    EXPECT_FALSE(resources.Instantiate("UI/Bad"));
    EXPECT_EQ(log.Count("resources: UI/Bad: expected name=component"), 1);
    // Loaders are registered on the class, not on this test's resources, so this one is replaced
    // by an empty function to keep it from carrying over into other tests.
    Resources::RegisterTemplateLoader(".tpl", {});
}

TEST_F(ResourcesTest, PropertyValueReadersFallBackOnWrongKinds) {
    PropertyValue v = PropertyValue::MakeMap();
    v.Set("n", 2.5).Set("s", "text").Set("b", true).Set("l", PropertyValue::MakeList({1, 2}));
    // The fraction is dropped: 2.5 reads as 2.
    EXPECT_EQ(v["n"].AsInt(), 2);
    EXPECT_EQ(v["s"].AsNumber(7), 7);
    EXPECT_EQ(v["missing"].AsString("dflt"), "dflt");
    EXPECT_TRUE(v["b"].AsBool());
    EXPECT_EQ(v["l"][1].AsInt(), 2);
    // An index past the end gives a null value, and so does a key looked up in a number, so
    // lookups can be chained and only the final reader needs a fallback.
    EXPECT_TRUE(v["l"][5].IsNull());
    EXPECT_EQ(v["n"]["deeper"].AsInt(9), 9);
    // Converting a double this large directly to int would be undefined behaviour, so the reader
    // has to clamp to the largest int.
    EXPECT_EQ(PropertyValue(1e300).AsInt(), std::numeric_limits<int>::max());
}

}  // namespace
