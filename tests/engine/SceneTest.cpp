// Lifecycle order, handles after destroy, deferred teardown and scene loads.

#include <gtest/gtest.h>

#include "engine/EngineTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty journal and
// its own engine. The members are built from top to bottom, and the scene reference needs the
// engine above it. It is still used after LoadScene, so a load must refill this scene and not swap
// in another.
class SceneTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Scene& scene = engine.GetScene();

    Ref<Recorder> Add(Ref<GameObject> object, const std::string& label) {
        return object->AddComponent<Recorder>(&journal, label);
    }
};

TEST_F(SceneTest, HooksRunCreatedThenEnabledThenStartedBeforeFirstFrame) {
    Ref<GameObject> a = scene.Create("A");
    Ref<Recorder> r = Add(a, "a");
    // Without this flag the Recorder logs its lifecycle hooks but not FixedUpdate, Update or
    // LateUpdate, which is why most tests below see no frame entries.
    r->recordFrames = true;
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    engine.Step();
    engine.Step();
    // 1/60 s frames against a 0.02 s fixed step: no step in frame 1, one in frame 2.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, StartRunsOnceAcrossDisableAndEnable) {
    Ref<GameObject> a = scene.Create("A");
    Add(a, "a");
    engine.Step();
    // Both switches happen between frames, and their OnDisable and OnEnable run inside SetActive.
    // The second Step must then find Start already done.
    a->SetActive(false);
    a->SetActive(true);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(SceneTest, ComponentOnInactiveObjectAwakesButStartsOnlyWhenActivated) {
    Ref<GameObject> a = scene.Create("A");
    // The object goes inactive before the component is added, so AddComponent runs Awake alone.
    // OnEnable and Start stay owed until the object is active.
    a->SetActive(false);
    Add(a, "a");
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    a->SetActive(true);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start"}));
}

TEST_F(SceneTest, DeactivatingParentDisablesChildrenFirstAndActivatingEnablesParentFirst) {
    Ref<GameObject> p = scene.Create("P");
    Ref<GameObject> c = scene.Create("C", p);
    Ref<GameObject> g = scene.Create("G", c);
    Add(p, "p");
    Add(c, "c");
    Add(g, "g");
    journal.clear();

    p->SetActive(false);
    EXPECT_EQ(journal, (Journal{"g.OnDisable", "c.OnDisable", "p.OnDisable"}));
    // SetActive on a parent leaves the child's own flag alone. Only the state in the hierarchy
    // changes, and that is what lets the child come back with its parent.
    EXPECT_TRUE(g->IsActiveSelf());
    EXPECT_FALSE(g->IsActiveInHierarchy());
    journal.clear();

    p->SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.OnEnable", "g.OnEnable"}));
}

TEST_F(SceneTest, ChildInactiveOnItsOwnStaysDisabledWhenParentComesBack) {
    Ref<GameObject> p = scene.Create("P");
    Ref<GameObject> c = scene.Create("C", p);
    Add(c, "c");
    // The child is switched off first, so its OnDisable falls before the clear. The parent has no
    // Recorder, so an empty journal at the end means that the child got no OnEnable.
    c->SetActive(false);
    p->SetActive(false);
    journal.clear();
    p->SetActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(c->IsActiveInHierarchy());
}

TEST_F(SceneTest, DestroyDisablesThenDestroysChildrenFirst) {
    Ref<GameObject> p = scene.Create("P");
    Ref<GameObject> c = scene.Create("C", p);
    Add(p, "p");
    Add(c, "c");
    journal.clear();
    // Outside a frame, Destroy finishes the teardown before it returns. It goes over the subtree
    // twice, children first each time, so every OnDisable comes before the first OnDestroy.
    scene.Destroy(p);
    EXPECT_EQ(journal, (Journal{"c.OnDisable", "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(SceneTest, DestroyingInactiveObjectSkipsOnDisable) {
    Ref<GameObject> a = scene.Create("A");
    Add(a, "a");
    a->SetActive(false);
    journal.clear();
    scene.Destroy(a);
    EXPECT_EQ(journal, (Journal{"a.OnDestroy"}));
}

TEST_F(SceneTest, HandlesReadNullAfterDestroyAndNeverMatchARecycledSlot) {
    Ref<GameObject> a = scene.Create("A");
    Ref<Recorder> r = Add(a, "a");
    Ref<GameObject> child = scene.Create("Child", a);
    // The id is copied while the object lives, so that its slot index can be compared with those
    // of the new objects. An equal index must not make an old handle valid again.
    const ObjectId oldId = a.GetId();
    scene.Destroy(a);
    EXPECT_FALSE(a);
    EXPECT_FALSE(r);
    EXPECT_FALSE(child);
    EXPECT_TRUE(a == nullptr);

    // Freed slots are reused at once; the old handles must still read null.
    std::vector<Ref<GameObject>> fresh;
    bool slotReused = false;
    // Eight objects are tried, so the test does not depend on which freed slot is handed out
    // first.
    for (int i = 0; i < 8; ++i) {
        fresh.push_back(scene.Create("New"));
        slotReused = slotReused || fresh.back().GetId().index == oldId.index;
    }
    EXPECT_TRUE(slotReused);
    EXPECT_FALSE(a);
    EXPECT_FALSE(r);
    EXPECT_FALSE(child);
    EXPECT_NE(a, fresh[0]);
}

TEST_F(SceneTest, DestroyDuringUpdateIsAbsentAtOnceButTornDownAtEndOfPass) {
    Ref<GameObject> a = scene.Create("A");
    Ref<GameObject> b = scene.Create("B");
    Ref<Recorder> ra = Add(a, "a");
    Ref<Recorder> rb = Add(b, "b");
    rb->recordFrames = true;
    engine.Step();
    journal.clear();

    bool sawNullInsideUpdate = false;
    bool bStillAllocated = false;
    // The callback runs in the middle of the Update pass. The handle must read null at once, while
    // ResolveRaw still finds the object because its slot is freed only when the pass ends.
    ra->onUpdate = [&] {
        scene.Destroy(b);
        sawNullInsideUpdate = !b;
        // Teardown has not run: no OnDisable yet and the object is still in its slot.
        bStillAllocated = Object::ResolveRaw(b.GetId()) != nullptr;
        journal.push_back("a.destroyed-b");
    };
    engine.Step();
    EXPECT_TRUE(sawNullInsideUpdate);
    EXPECT_TRUE(bStillAllocated);
    // b was after a in the update list: it is skipped, then torn down when Update ends.
    // (Frame 2 owes a fixed step, which b still got before Update.)
    EXPECT_EQ(journal, (Journal{"b.FixedUpdate", "a.destroyed-b", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(Object::ResolveRaw(b.GetId()), nullptr);
}

TEST_F(SceneTest, ObjectCreatedDuringUpdateStartsAndUpdatesNextFrame) {
    Ref<GameObject> a = scene.Create("A");
    Ref<Recorder> ra = Add(a, "a");
    engine.Step();
    journal.clear();
    Ref<Recorder> spawned;
    ra->onUpdate = [&] {
        // Spawns once only. In the next frame the handle is set, so the callback returns and the
        // journal holds the entries of a single object.
        if (spawned) return;
        spawned = Add(scene.Create("Spawned"), "s");
        spawned->recordFrames = true;
    };
    engine.Step();
    EXPECT_EQ(journal, (Journal{"s.Awake", "s.OnEnable"}));
    journal.clear();
    // Frame 3 owes a fixed step too: 0.0133 s left over from frame 2 plus 0.0167 s makes 0.03 s,
    // more than the 0.02 s step. Start comes before even that FixedUpdate.
    engine.Step();
    EXPECT_EQ(journal, (Journal{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

TEST_F(SceneTest, DestroyFromOnDestroyIsHandledInTheSameFlush) {
    Ref<GameObject> a = scene.Create("A");
    Ref<GameObject> b = scene.Create("B");
    Ref<Recorder> ra = Add(a, "a");
    Add(b, "b");
    // The nested Destroy arrives while the teardown of a is under way. It waits until a is done,
    // then b goes through its whole sequence, and the outer Destroy returns only after both.
    ra->onDestroy = [&] { scene.Destroy(b); };
    journal.clear();
    scene.Destroy(a);
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(scene.GetRootCount(), 0u);
}

TEST_F(SceneTest, DestroyingOneComponentLeavesTheObject) {
    Ref<GameObject> a = scene.Create("A");
    Ref<Recorder> r1 = Add(a, "one");
    Ref<Recorder> r2 = Add(a, "two");
    journal.clear();
    // Destroying through a component handle tears down that component alone. GetComponent then
    // finds r2, as r1 has left the object's list.
    scene.Destroy(Ref<Component>(r1));
    EXPECT_EQ(journal, (Journal{"one.OnDisable", "one.OnDestroy"}));
    EXPECT_TRUE(a);
    EXPECT_EQ(a->GetComponent<Recorder>(), r2);
    EXPECT_EQ(a->GetComponentCount(), 1u);
}

TEST_F(SceneTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Ref<GameObject> a = scene.Create("A");
    Ref<GameObject> b = scene.Create("B");
    Ref<Recorder> ra = Add(a, "a");
    Ref<Recorder> rb = Add(b, "b");
    engine.Step();
    // a updates before b, so a count of 1 for b shows that the pass goes on after the throw. The
    // log line is made of the object name, the hook and the text of the exception.
    ra->onUpdate = [] { throw std::runtime_error("boom"); };
    int bUpdates = 0;
    rb->onUpdate = [&] { ++bUpdates; };
    LogCapture log;
    engine.Step();
    EXPECT_EQ(bUpdates, 1);
    EXPECT_EQ(log.Count("scene: A: Update: boom"), 1);
}

TEST_F(SceneTest, LoadSceneKeepsDontDestroyOnLoadRoots) {
    int menuBuilds = 0;
    engine.RegisterScene("Menu", [&](Scene& s) {
        ++menuBuilds;
        s.Create("MenuRoot");
    });
    Ref<GameObject> keeper = scene.Create("Keeper");
    Ref<GameObject> keptChild = scene.Create("KeptChild", keeper);
    // The mark is set on a root and covers its children as well. It lasts over more than one load,
    // but DestroyAllRoots below ignores it.
    scene.DontDestroyOnLoad(keeper);
    Ref<GameObject> loser = scene.Create("Loser");

    ASSERT_TRUE(engine.LoadScene("Menu"));
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(keptChild);
    EXPECT_FALSE(loser);
    EXPECT_TRUE(scene.Find("MenuRoot"));
    Ref<GameObject> firstMenu = scene.Find("MenuRoot");

    // Loading the active scene again is a full reload: the old MenuRoot is destroyed and the
    // builder runs a second time.
    ASSERT_TRUE(engine.LoadScene("Menu"));
    EXPECT_EQ(menuBuilds, 2);
    EXPECT_FALSE(firstMenu);
    EXPECT_EQ(scene.GetRootCount(), 2u);  // Keeper and the new MenuRoot
    EXPECT_EQ(engine.GetActiveSceneName(), "Menu");

    scene.DestroyAllRoots();
    EXPECT_FALSE(keeper);
    EXPECT_EQ(scene.GetRootCount(), 0u);
}

TEST_F(SceneTest, LoadSceneDuringAFrameWaitsForTheEndOfTheFrame) {
    engine.RegisterScene("Game", [](Scene& s) { s.Create("GameRoot"); });
    Ref<GameObject> a = scene.Create("A");
    Ref<Recorder> ra = Add(a, "a");
    engine.Step();
    // Starts as true, so the test also fails if the callback does not run.
    bool builtDuringUpdate = true;
    ra->onUpdate = [&] {
        // Called inside a frame, LoadScene only notes the request. The object whose callback is
        // running stays alive until the frame is over and is destroyed by the load after that.
        engine.LoadScene("Game");
        builtDuringUpdate = static_cast<bool>(scene.Find("GameRoot"));
    };
    engine.Step();
    EXPECT_FALSE(builtDuringUpdate);
    EXPECT_TRUE(scene.Find("GameRoot"));
    EXPECT_FALSE(a);
}

TEST_F(SceneTest, UnknownSceneChangesNothing) {
    Ref<GameObject> a = scene.Create("A");
    LogCapture log;
    // The name is looked up before anything is torn down, so a failed load leaves the current
    // objects in place.
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_TRUE(a);
    EXPECT_EQ(log.Count("no scene named \"Nowhere\""), 1);
}

TEST_F(SceneTest, PauseAndResumeReachActiveComponentsOnce) {
    Ref<GameObject> a = scene.Create("A");
    Ref<GameObject> off = scene.Create("Off");
    Add(a, "a");
    Add(off, "off");
    off->SetActive(false);
    journal.clear();
    engine.SetPaused(true);
    // Setting the state it already has sends no second Pause. The inactive object gets neither
    // hook.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(journal, (Journal{"a.Pause", "a.Resume"}));
}

TEST_F(SceneTest, NothingIsCreatedWhileTheSceneGoesAway) {
    // Tries to create an object from its own OnDestroy and reports whether it got one. The pointer
    // must be set before the object is destroyed, because OnDestroy writes through it.
    struct Respawner : Component {
        bool* created = nullptr;
        void OnDestroy() override { *created = static_cast<bool>(GetScene().Create("Again")); }
    };
    // Both flags start at the opposite of what is expected, so each check fails unless OnDestroy
    // has really run.
    bool createdOnDestroy = false;
    bool createdAtTeardown = true;
    {
        LogCapture log;
        // Declared after the log capture, so it is destroyed first and its teardown runs while the
        // log is still captured.
        Engine other;
        Scene& s = other.GetScene();
        s.Create("A")->AddComponent<Respawner>()->created = &createdOnDestroy;
        s.Destroy(s.Find("A"));  // an ordinary destroy may create
        EXPECT_TRUE(createdOnDestroy);
        s.Find("Again")->AddComponent<Respawner>()->created = &createdAtTeardown;
    }
    EXPECT_FALSE(createdAtTeardown);
}

TEST_F(SceneTest, SceneDestructionTearsEverythingDownAndFreesSlots) {
    // The fixture's own engine is alive here, so the count is compared with this starting value
    // and not with zero.
    const size_t before = Object::LiveCount();
    {
        Journal j;
        Engine other;
        Ref<GameObject> a = other.GetScene().Create("A");
        other.GetScene().Create("B", a)->AddComponent<Recorder>(&j, "b");
        other.Step();
        EXPECT_GT(Object::LiveCount(), before);
    }
    EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
