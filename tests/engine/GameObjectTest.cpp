// Hierarchy, lookup by name and path, transforms and component lookup.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Rotations go through floating-point trigonometry, so positions are compared one axis at a time
// with a small tolerance.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// This pair lets the lookup test ask for a base class and get an object of the derived one.
class Marker : public Component {};
class Special : public Marker {};
// Not a Component itself, so finding it means going from a component to an unrelated base that its
// class also has.
class INamed {
public:
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};
class Named : public Component, public INamed {
public:
    std::string Name() const override { return "named"; }
};

class GameObjectTest : public ::testing::Test {
protected:
    // Must stay above the scene reference, which is taken from it.
    Engine engine;
    Scene& scene = engine.GetScene();
};

TEST_F(GameObjectTest, FindsByNameAndPath) {
    Ref<GameObject> ui = scene.Create("UI");
    Ref<GameObject> board = scene.Create("GameBoard", ui);
    Ref<GameObject> back = scene.Create("btnBack", board);
    Ref<GameObject> hidden = scene.Create("Hidden", board);
    hidden->SetActive(false);

    // A path given to the scene starts with a root's name, while one given to an object starts
    // with the name of its child.
    EXPECT_EQ(scene.Find("UI/GameBoard/btnBack"), back);
    EXPECT_EQ(ui->Find("GameBoard/btnBack"), back);
    EXPECT_EQ(board->FindChild("btnBack"), back);
    // The button is two levels below UI, so this search has to go deeper than the direct children.
    EXPECT_EQ(ui->FindDeep("btnBack"), back);
    EXPECT_EQ(scene.Find("UI/GameBoard/Hidden"), hidden);  // inactive objects are found too
    EXPECT_FALSE(scene.Find("UI/GameBoard/missing"));
    EXPECT_FALSE(scene.Find("GameBoard"));  // not a root
    EXPECT_EQ(back->GetPath(), "UI/GameBoard/btnBack");
}

TEST_F(GameObjectTest, FindSkipsDestroyedNamesakes) {
    Ref<GameObject> root = scene.Create("Root");
    Ref<GameObject> first = scene.Create("Item", root);
    Ref<GameObject> second = scene.Create("Item", root);
    Ref<GameObject> seen;
    {
        Scene::DispatchScope scope(scene);  // keep the first one allocated but destroyed
        scene.Destroy(first);
        // The lookup must happen inside the scope, while the destroyed namesake still exists and
        // could be returned by mistake.
        seen = root->FindChild("Item");
    }
    EXPECT_EQ(seen, second);
}

TEST_F(GameObjectTest, SiblingOrderCanBeChanged) {
    Ref<GameObject> p = scene.Create("P");
    Ref<GameObject> a = scene.Create("a", p);
    Ref<GameObject> b = scene.Create("b", p);
    Ref<GameObject> c = scene.Create("c", p);
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    // The order goes from a, b, c to c, a, b and then to c, b, a, which leaves b in the middle
    // without being moved itself.
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

// One parent transform, a child's local position under it, and the world position the two should
// give.
struct TransformCase {
    const char* what;
    Vec3 parentPos, parentRot, parentScale;
    Vec3 childLocal;
    Vec3 expectedWorld;
};

TEST_F(GameObjectTest, WorldPositionComposesParentTransforms) {
    // The child's position is scaled first, then rotated, then moved. In the last row (1, 1, 1)
    // becomes (2, 2, 2), a half turn about z makes it (-2, -2, 2), and adding (10, 0, 1) gives (8,
    // -2, 3).
    const TransformCase cases[] = {
        {"translate", {1, 2, 0}, {}, {1, 1, 1}, {3, 4, 0}, {4, 6, 0}},
        {"scale", {0, 0, 0}, {}, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
        {"rotate 90", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"all", {10, 0, 1}, {0, 0, 180}, {2, 2, 2}, {1, 1, 1}, {8, -2, 3}},
    };
    for (const TransformCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        Ref<GameObject> parent = scene.Create("P");
        parent->SetLocalPosition(tc.parentPos);
        parent->SetLocalEulerAngles(tc.parentRot);
        parent->SetLocalScale(tc.parentScale);
        Ref<GameObject> child = scene.Create("C", parent);
        child->SetLocalPosition(tc.childLocal);
        ExpectNear(child->GetPosition(), tc.expectedWorld);
        // Setting the world position back gives the same local one.
        child->SetPosition(tc.expectedWorld);
        ExpectNear(child->GetLocalPosition(), tc.childLocal);
        scene.Destroy(parent);
    }
}

TEST_F(GameObjectTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Ref<GameObject> p = scene.Create("P");
    p->SetLocalPosition({5, 5, 0});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 1});
    Ref<GameObject> kept = scene.Create("Kept");
    kept->SetLocalPosition({1, 2, 0});
    kept->SetLocalEulerAngles({0, 0, 30});
    // Passing true keeps the placement in the world, so the local values have to change: undoing
    // the parent's move, quarter turn and doubling takes (1, 2, 0) to a local (-1.5, 2, 0).
    kept->SetParent(p, true);
    ExpectNear(kept->GetPosition(), {1, 2, 0});
    EXPECT_NEAR(kept->GetRotationZ(), 30.0f, 1e-4f);
    ExpectNear(kept->GetLossyScale(), {1, 1, 1});

    Ref<GameObject> local = scene.Create("Local");
    local->SetLocalPosition({1, 0, 0});
    local->SetParent(p, false);
    ExpectNear(local->GetLocalPosition(), {1, 0, 0});
    // With false the local values stay and the world position follows the parent: (1, 0, 0)
    // doubles to (2, 0, 0), turns to (0, 2, 0) and moves by (5, 5, 0).
    ExpectNear(local->GetPosition(), {5, 7, 0});

    local->SetParent({}, true);  // back to a root
    EXPECT_FALSE(local->GetParent());
    ExpectNear(local->GetPosition(), {5, 7, 0});
}

TEST_F(GameObjectTest, SetParentRefusesCyclesAndDeadParents) {
    Ref<GameObject> a = scene.Create("A");
    Ref<GameObject> b = scene.Create("B", a);
    Ref<GameObject> dead = scene.Create("Dead");
    scene.Destroy(dead);
    LogCapture log;
    // B is already below A, so this would close a loop; A has to stay a root.
    a->SetParent(b);
    EXPECT_FALSE(a->GetParent());
    b->SetParent(dead);
    // A refused move leaves the old parent in place instead of detaching the object.
    EXPECT_EQ(b->GetParent(), a);
    // One line for each refusal, counted before the Create below so that nothing it may log is
    // included.
    EXPECT_EQ(log.GetLines().size(), 2u);
    EXPECT_FALSE(scene.Create("Orphan", dead));  // a stale parent creates nothing
}

TEST_F(GameObjectTest, ReparentingUnderInactiveParentDisablesComponents) {
    struct Counter : Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    Ref<GameObject> off = scene.Create("Off");
    off->SetActive(false);
    Ref<GameObject> a = scene.Create("A");
    // The object is active, so adding the component already enables it once. That is why the count
    // ends at 2 after the move back to the root.
    Ref<Counter> c = a->AddComponent<Counter>();
    a->SetParent(off);
    EXPECT_FALSE(c->IsActiveAndEnabled());
    // No frame is stepped in this test, so the hook must run within SetParent itself.
    EXPECT_EQ(c->disables, 1);
    a->SetParent({});
    EXPECT_EQ(c->enables, 2);
}

TEST_F(GameObjectTest, ComponentLookupByClassInterfaceAndSubtree) {
    Ref<GameObject> root = scene.Create("Root");
    Ref<GameObject> child = scene.Create("Child", root);
    Ref<GameObject> off = scene.Create("Off", root);
    Ref<Special> special = child->AddComponent<Special>();
    Ref<Named> named = off->AddComponent<Named>();
    off->SetActive(false);

    // GetComponent looks only at the object itself; the marker sits on the child.
    EXPECT_FALSE(root->GetComponent<Marker>());
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), Ref<Marker>(special));
    // The only INamed is on an inactive object, which the subtree search skips unless it is passed
    // true, as below.
    EXPECT_FALSE(root->GetComponentInChildren<INamed>());
    Ref<INamed> viaInterface = root->GetComponentInChildren<INamed>(true);
    ASSERT_TRUE(viaInterface);
    EXPECT_EQ(viaInterface->Name(), "named");
    // The search upwards begins with the object itself, not with its parent.
    EXPECT_EQ(child->GetComponentInParent<Special>(), special);
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 2u);
    EXPECT_EQ(special->GetComponent<Marker>(), Ref<Marker>(special));
    EXPECT_TRUE(special->GetComponent<Marker>() == special);  // across handle types
    EXPECT_FALSE(Ref<Component>(named) == special);
    // Converting to a class the object does not have gives an empty handle, while a base handle to
    // a Named converts back.
    EXPECT_FALSE(special.As<Named>());
    EXPECT_TRUE(Ref<Component>(named).As<Named>());
}

}  // namespace
