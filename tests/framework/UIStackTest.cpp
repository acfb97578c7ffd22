// The UI stack: cover, overlay, back and back-to, told to the screens in one
// journal, the canvas order of what is shown, single-instance screens and the
// pool under it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui_stack/UIMod.h"

namespace {

using engine::GameObject;
using engine::Ref;
using namespace yondo::ui;

// Shared by the screens, which the engine creates from templates, and the tests that read it. It
// outlives each fixture, so it has to be cleared before the step whose callbacks are to be
// compared.
std::vector<std::string> journal;

// Writes every callback it gets as "<label>.<what>".
class JournalScreen : public UIBehaviour {
public:
    // Filled from the template's "label" property through the field registered in the fixture. It
    // has to be set before the first callback, or "Spawned" would be noted without a name.
    std::string label;
    void OnUISpawned() override { Note("Spawned"); }
    void OnUIDespawn() override { Note("Despawn"); }
    // Notes the number of arguments, so "Show0" in an expected journal means a screen opened
    // without any.
    void OnUIShow(const UIArgs& args) override { Note("Show" + std::to_string(args.size())); }
    void OnUIShowArgs(const UIArgs& args) override { Note("ShowArgs"); }
    void OnUIClose() override { Note("Close"); }
    // The flag is true when a new page hides the screen, and false when another group is laid over
    // it on the same page. OnUIResume mirrors this on the way back.
    void OnUIPause(bool cover) override { Note(cover ? "Pause(cover)" : "Pause"); }
    void OnUIResume(bool fromCover) override { Note(fromCover ? "Resume(cover)" : "Resume"); }

private:
    void Note(const std::string& what) { journal.push_back(label + "." + what); }
};

// Passes itself to the base as the template argument, so that Ins() returns this type of screen.
class OneOnly : public SingleUiBehaviour<OneOnly> {};

class TestRoot : public UIMod<TestRoot> {};

// Gives each test a new engine with one root object that carries the stack. GoogleTest builds the
// fixture anew for each test, so pages and templates start empty, while the global journal must be
// cleared by hand.
struct StackFixture : ::testing::Test {
    StackFixture() {
        // The templates name their components by string, so both types are registered before a
        // screen can be spawned.
        engine::ComponentRegistry::Register<JournalScreen>("JournalScreen")
            .Field("label", &JournalScreen::label);
        engine::ComponentRegistry::Register<OneOnly>("OneOnly");
        Ref<GameObject> o = engine.GetScene().Create("Root");
        o->AddComponent<engine::RectTransform>();
        // The base of the expected orders: the lowest screen of a page draws at 100 and each one
        // above it 20 higher, so A, Bg and D get 100, 120 and 140.
        o->AddComponent<engine::Canvas>()->SetSortOrder(100);
        root = o->AddComponent<TestRoot>();
        journal.clear();
    }

    engine::TemplateRef Screen(const std::string& label) {
        // The first use of a label inserts an empty reference, which is filled below. Later calls
        // return the same template, so a test can ask the pool about the very one it opened.
        auto& t = templates[label];
        if (!t) {
            engine::TemplateNode node(label);
            engine::PropertyValue props = engine::PropertyValue::MakeMap();
            props.Set("label", label);
            node.AddComponent("RectTransform").AddComponent("JournalScreen", props);
            // Only the label "S" gets the single-instance component, besides its journal.
            if (label == "S") node.AddComponent("OneOnly");
            t = std::make_shared<const engine::TemplateNode>(std::move(node));
        }
        return t;
    }

    // "cover A", "overlay Bg D", "back", "backto 0" (the group of the first
    // operation); returns what the screens heard.
    std::string Run(const std::vector<std::string>& ops) {
        // Gets one entry for each operation, null for the two kinds of back, so the number after
        // "backto" counts operations from 0. The entries also keep closed groups alive: in "cover
        // A", "overlay Bg D", "back", "backto 1" the last step passes a group that has already
        // left the stack.
        std::vector<UIGroupPtr> groups;
        std::string heard;
        for (const std::string& op : ops) {
            // Cleared before each operation, so the result holds only what the last one caused.
            journal.clear();
            std::istringstream in(op);
            std::string verb, word;
            in >> verb;
            std::vector<engine::TemplateRef> screens;
            int index = -1;
            while (in >> word) {
                if (verb == "backto")
                    index = std::stoi(word);
                else
                    screens.push_back(Screen(word));
            }
            if (verb == "cover") groups.push_back(root->Cover(screens));
            if (verb == "overlay") groups.push_back(root->Overlay(screens));
            // The comma joins both calls under one if without braces; the null entry keeps the
            // numbering in step with the operations.
            if (verb == "back") groups.push_back(nullptr), root->Back(true);
            // An index that was never set is -1, which at() turns into a huge unsigned value and
            // rejects with an exception, so a "backto" without a number cannot pass unnoticed.
            if (verb == "backto") groups.push_back(nullptr), root->BackTo(groups.at(index), true);
            heard.clear();
            for (const std::string& j : journal) heard += (heard.empty() ? "" : " ") + j;
        }
        return heard;
    }

    // "A:100 Bg:120": the draw order of every shown screen on the top page.
    std::string Orders() const {
        std::string out;
        // Calling back() on an empty vector is undefined, and an emptied stack is an expected end
        // state here.
        if (root->Pages.empty()) return out;
        for (const UIGroupPtr& g : root->Pages.back()) {
            for (const UIItem& item : g->Items) {
                // The null check has to come first. Inactive screens are skipped, so the result
                // lists only what can be seen.
                if (!item.Instance || !item.Instance->IsActiveInHierarchy()) continue;
                out += (out.empty() ? "" : " ") + item.Instance->GetName() + ":" +
                       std::to_string(item.InstanceCanvas->GetSortOrder());
            }
        }
        return out;
    }

    // Declared before the root and the templates: members are destroyed in reverse order, so the
    // engine outlives the references to its objects.
    engine::Engine engine;
    Ref<TestRoot> root;
    std::map<std::string, engine::TemplateRef> templates;
};

TEST_F(StackFixture, EachOperationTellsTheScreensInOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> ops;
        const char* heard;   // by the last operation
        const char* orders;  // afterwards, on the top page
        size_t pages;
    };
    // A group closes as a unit: all its screens hear Close before the first hears Despawn. Several
    // groups close one after another from the top, so in "backto 0" Bg and P are finished before G
    // starts. G goes straight to Close with no Resume, since it is never uncovered for use; only
    // the screens that end up on top are resumed.
    const Case cases[] = {
        {"overlay on an empty root starts the first page",
         {"overlay Bg D"},
         "Bg.Spawned D.Spawned Bg.Show0 Bg.ShowArgs D.Show0 D.ShowArgs",
         "Bg:100 D:120",
         1},
        {"cover of a board", {"cover A"}, "A.Spawned A.Show0 A.ShowArgs", "A:100", 1},
        {"a dialog over a board pauses the board",
         {"cover A", "overlay Bg D"},
         "A.Pause Bg.Spawned D.Spawned Bg.Show0 Bg.ShowArgs D.Show0 D.ShowArgs",
         "A:100 Bg:120 D:140",
         1},
        {"back closes the dialog and its backdrop together",
         {"cover A", "overlay Bg D", "back"},
         "Bg.Close D.Close Bg.Despawn D.Despawn A.Resume",
         "A:100",
         1},
        {"cover over an overlay hides the whole page",
         {"cover A", "overlay Bg D", "cover B"},
         "A.Pause(cover) Bg.Pause(cover) D.Pause(cover) B.Spawned B.Show0 B.ShowArgs",
         "B:100",
         2},
        {"back to the page below shows it again, its order from the bottom",
         {"cover A", "overlay Bg D", "cover B", "back"},
         "B.Close B.Despawn A.Resume(cover) Bg.Resume(cover) D.Resume(cover)",
         "A:100 Bg:120 D:140",
         1},
        {"back empties the stack",
         {"overlay Bg D", "back"},
         "Bg.Close D.Close Bg.Despawn D.Despawn",
         "",
         0},
        {"back-to a board from a dialog over the next board",
         {"cover A", "cover G", "overlay Bg P", "backto 0"},
         "Bg.Close P.Close Bg.Despawn P.Despawn G.Close G.Despawn A.Resume(cover)",
         "A:100",
         1},
        {"back-to a group inside the page",
         {"cover A", "overlay Bg D", "overlay Bg2 E", "backto 1"},
         "Bg2.Close E.Close Bg2.Despawn E.Despawn Bg.Resume D.Resume",
         "A:100 Bg:120 D:140",
         1},
        {"back-to the group on top only orders the canvases",
         {"cover A", "overlay Bg D", "backto 1"},
         "",
         "A:100 Bg:120 D:140",
         1},
        {"back-to a group that is gone closes everything",
         {"cover A", "overlay Bg D", "back", "backto 1"},
         "A.Close A.Despawn",
         "",
         0},
    };
    // The rows share one fixture, so the pages left open by the row before are closed first;
    // otherwise the page count and the canvas orders would start from them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (!root->Pages.empty()) root->Back(true);
        root->Clean(true);
        EXPECT_EQ(Run(c.ops), c.heard);
        EXPECT_EQ(Orders(), c.orders);
        EXPECT_EQ(root->Pages.size(), c.pages);
    }
}

TEST_F(StackFixture, CoveredScreensAreInactiveUntilUncovered) {
    UIGroupPtr board = root->Cover({Screen("A")});
    root->Cover({Screen("B")});
    // The group still holds its instance while covered: the object is switched off, not given
    // back.
    Ref<GameObject> a = board->Items[0].Instance;
    EXPECT_FALSE(a->IsActiveSelf());
    root->Back(true);
    EXPECT_TRUE(a->IsActiveSelf());
}

TEST_F(StackFixture, BackOnAnEmptyStackOnlyLogs) {
    engine::LogCapture log;
    root->Back(true);
    root->BackTo(nullptr, true);
    // The text says that there is no screen to go back to. Both calls must return normally and
    // leave the stack empty.
    EXPECT_TRUE(log.Contains("没有任何界面可以回退"));
    EXPECT_TRUE(log.Contains("fail"));
    EXPECT_TRUE(root->Pages.empty());
}

TEST_F(StackFixture, AMissingTemplateOpensNothing) {
    engine::LogCapture log;
    root->Cover({Screen("A")});
    // A group opens whole or not at all: one name that cannot be found gives a null group, and the
    // page keeps the single group it had.
    EXPECT_EQ(root->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", "UI/NoSuchDialog"}),
              nullptr);
    EXPECT_EQ(root->Pages.back().size(), 1u);
    EXPECT_TRUE(log.Contains("UI/NoSuchDialog"));
}

TEST_F(StackFixture, SingleScreenIsReachableWhileShownAndReopens) {
    EXPECT_FALSE(OneOnly::Ins());
    root->Overlay({Screen("S")});
    Ref<OneOnly> first = OneOnly::Ins();
    ASSERT_TRUE(first);
    // With false the closed screen is parked in the pool, which is what lets the next Overlay
    // bring back the same instance. Ins() must be empty in the meantime although the object still
    // exists.
    root->Back(false);
    EXPECT_FALSE(OneOnly::Ins());
    // Parked and opened again: the same instance, shown again.
    root->Overlay({Screen("S")});
    EXPECT_EQ(OneOnly::Ins(), first);
    // Reopening takes the instance out of the pool, so it cannot be handed out a second time.
    EXPECT_EQ(root->DespawnedCount(Screen("S")), 0u);
}

TEST_F(StackFixture, PoolReusesParkedInstancesOldestFirst) {
    engine::TemplateRef t = Screen("A");
    Ref<GameObject> one = root->Spawn(t);
    Ref<GameObject> two = root->Spawn(t);
    // The order of these two calls decides the reuse: the first one parked is the first one handed
    // out.
    root->Despawn(one, false);
    root->Despawn(two, false);
    EXPECT_FALSE(one->IsActiveSelf());
    EXPECT_EQ(root->DespawnedCount(t), 2u);
    // Drops the notes of the first spawns. A reused instance hears OnUISpawned again, and Spawn
    // alone sends no Show.
    journal.clear();
    EXPECT_EQ(root->Spawn(t), one);
    EXPECT_EQ(journal, std::vector<std::string>{"A.Spawned"});
    EXPECT_TRUE(one->IsActiveSelf());
    // A parked instance destroyed behind the pool's back is dropped with a line.
    engine.GetScene().Destroy(two);
    // The pool still counts the destroyed object as parked, so the next Spawn comes upon it, logs
    // and builds a new instance.
    engine::LogCapture log;
    Ref<GameObject> fresh = root->Spawn(t);
    EXPECT_TRUE(fresh);
    EXPECT_NE(fresh, two);
    // The text says that an instance in the recycling pool is null.
    EXPECT_TRUE(log.Contains("回收池中的一个实例为空"));
    // Instances the pool did not hand out are left alone.
    Ref<GameObject> stranger = engine.GetScene().Create("Stranger");
    // The object never came from Spawn, so Despawn must leave it even with the flag set to true.
    root->Despawn(stranger, true);
    EXPECT_TRUE(stranger);
}

TEST_F(StackFixture, ShowArgumentsUnpackByType) {
    // The text is wrapped in std::string so that its type matches the one named when unpacking; a
    // bare literal has another type.
    const UIArgs args{7, std::string("coin")};
    auto [n, s] = UnpackUIArgs<int, std::string>(args);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(s, "coin");
    // The number of types must equal the number of arguments: one type for two arguments throws
    // instead of dropping the second.
    EXPECT_THROW((UnpackUIArgs<int>(args)), std::invalid_argument);
    // The types must also match by position. The extra parentheses keep the comma of the template
    // list from splitting the macro's arguments.
    EXPECT_THROW((UnpackUIArgs<std::string, int>(args)), std::invalid_argument);
}

}  // namespace
