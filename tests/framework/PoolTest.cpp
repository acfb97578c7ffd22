// The object pool and the singleton base: reuse, the error paths for
// instances it did not hand out or that were destroyed behind its back, and
// which instance Ins() designates.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/pool/Pool.h"
#include "framework/pool/Singleton.h"

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::Ref;
using engine::Vec3;

// Counts the pool's callbacks so that a test can tell whether they were sent.
class Counter : public engine::Component, public yondo::IPoolObject {
public:
    void OnPoolSpawn() override { ++spawns; }
    void OnPoolDespawn() override { ++despawns; }
    int spawns = 0;
    int despawns = 0;
};

engine::TemplateRef MakeTemplate(const char* name) {
    engine::TemplateNode node(name);
    node.AddChild(engine::TemplateNode("Child"));
    return std::make_shared<const engine::TemplateNode>(std::move(node));
}

// The pool is a component on a scene object, so the driver is declared first and outlives the
// reference to it.
struct PoolFixture : ::testing::Test {
    engine::Driver driver;
    Ref<yondo::Pool> pool;
    engine::TemplateRef ball = MakeTemplate("Ball");

    void SetUp() override {
        Ref<GameObject> host = driver.GetScene().Create("BallPool");
        pool = host->AddComponent<yondo::Pool>();
    }
};

TEST_F(PoolFixture, ASecondSpawnReusesTheParkedInstanceAtTheNewPlace) {
    Ref<GameObject> first = pool->Spawn(ball, Vec3{1, 2, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(first->GetParent(), Ref<GameObject>(&pool->GetGameObject()));

    pool->Despawn(first);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_EQ(pool->DespawnedCount(ball), 1u);

    Ref<GameObject> second = pool->Spawn(ball, Vec3{-3, 4, 0});
    // This is the same instance, not merely an equal one: Despawn only deactivated it, and Spawn
    // has to move and reactivate it.
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->IsActiveSelf());
    EXPECT_EQ(second->GetPosition(), (Vec3{-3, 4, 0}));
    EXPECT_EQ(pool->SpawnedCount(ball), 1u);
    EXPECT_EQ(pool->DespawnedCount(ball), 0u);
}

TEST_F(PoolFixture, InstancesOfTwoTemplatesAreKeptApart) {
    engine::TemplateRef bottle = MakeTemplate("Bottle");
    Ref<GameObject> b = pool->Spawn(ball);
    pool->Despawn(b);
    Ref<GameObject> t = pool->Spawn(bottle);
    // A parked ball is available, yet a bottle must not be served from it.
    EXPECT_NE(t, b);
    EXPECT_EQ(t->GetName(), "Bottle");
    EXPECT_EQ(pool->DespawnedCount(ball), 1u);
}

// The first Despawn moves the instance from the in-use list to the parked one. The second no
// longer finds it in use, so it is treated as unknown and destroyed, while the parked list keeps
// its dead reference. The next Spawn meets that reference, logs it and creates a new instance
// instead of returning nothing.
TEST_F(PoolFixture, DespawningTwiceDestroysAndTheNextSpawnDropsTheDeadOne) {
    Ref<GameObject> a = pool->Spawn(ball);
    pool->Despawn(a);
    {
        LogCapture log;
        pool->Despawn(a);
        EXPECT_TRUE(log.Contains("没有找到回收实例对应的列表,将会直接销毁该物体"));
    }
    EXPECT_FALSE(a);  // destroyed, though still listed as parked

    LogCapture log;
    Ref<GameObject> b = pool->Spawn(ball);
    EXPECT_TRUE(log.Contains("生成物体:Ball时出错，回收池中的一个实例为空"));
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
}

TEST_F(PoolFixture, ObjectsThePoolNeverHandedOutAreDestroyed) {
    Ref<GameObject> stranger = driver.GetScene().Create("Stranger");
    LogCapture log;
    pool->Despawn(stranger);
    EXPECT_FALSE(stranger);
    EXPECT_TRUE(log.Contains("Stranger 没有找到回收实例对应的列表"));
}

TEST_F(PoolFixture, ArgumentErrors) {
    try {
        pool->Despawn({});
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ins回收实例不能为空");
    }
    try {
        // No ball was ever spawned here, so the pool has no list for the template, and the
        // exception names it.
        pool->DespawnAll(ball);
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Ball"), std::string::npos) << e.what();
    }
}

TEST_F(PoolFixture, DespawnAllParksEveryInstanceInUseAndCleanForgetsThem) {
    Ref<GameObject> a = pool->Spawn(ball);
    Ref<GameObject> b = pool->Spawn(ball);
    Ref<GameObject> c = pool->Spawn(ball);
    pool->Despawn(b);
    // b is already parked, so only a and c move: 2 + 1 gives the 3 counted below. Parking b a
    // second time would destroy it.
    pool->DespawnAll(ball);
    EXPECT_EQ(pool->SpawnedCount(ball), 0u);
    EXPECT_EQ(pool->DespawnedCount(ball), 3u);
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_FALSE(c->IsActiveSelf());

    pool->Clean(false);
    EXPECT_TRUE(a);  // kept alive, just forgotten
    Ref<GameObject> d = pool->Spawn(ball);
    EXPECT_NE(d, a);
    pool->Despawn(d);
    Ref<GameObject> e = pool->Spawn(ball);

    // e is d taken out again, so this shows Clean(true) destroying an instance still in use. a
    // survives because Clean(false) had already dropped it from the pool's lists.
    pool->Clean(true);
    EXPECT_FALSE(d);
    EXPECT_FALSE(e);
    EXPECT_TRUE(a);
}

TEST_F(PoolFixture, PoolMessagesOnlyWhenAsked) {
    engine::TemplateNode node("Counted");
    node.AddComponent("PoolTestCounter");
    // The template refers to the component by name, so registering the type here is early enough:
    // it must be known before the first Spawn.
    engine::ComponentRegistry::Register<Counter>("PoolTestCounter");
    auto counted = std::make_shared<const engine::TemplateNode>(node);

    Ref<GameObject> quiet = pool->Spawn(counted);
    pool->Despawn(quiet);
    EXPECT_EQ(quiet->GetComponent<Counter>()->spawns, 0);

    pool->sendPoolMsg_ = true;
    Ref<GameObject> loud = pool->Spawn(counted);
    pool->Despawn(loud);
    // loud is the parked quiet instance with the same Counter, and the count is 1 because the
    // earlier cycle sent nothing.
    EXPECT_EQ(loud->GetComponent<Counter>()->spawns, 1);
    EXPECT_EQ(loud->GetComponent<Counter>()->despawns, 1);
}

// With both flags off the pool leaves parents alone: a spawned instance starts without one, and a
// parked one stays where the caller put it.
TEST_F(PoolFixture, ParentingSettings) {
    Ref<GameObject> elsewhere = driver.GetScene().Create("Elsewhere");
    pool->asParentWhenSpawn_ = false;
    pool->asParentAfterDespawn_ = false;
    Ref<GameObject> a = pool->Spawn(ball);
    EXPECT_FALSE(a->GetParent());
    a->SetParent(elsewhere);
    pool->Despawn(a);
    EXPECT_EQ(a->GetParent(), elsewhere);
}

// Each class passes itself as the template argument, which gives it an instance slot of its own.
class Manager : public yondo::Singleton<Manager> {};
class NamedPool : public yondo::PoolOf<NamedPool> {};
class OtherManager : public yondo::Singleton<OtherManager> {};

TEST(SingletonTest, InsDesignatesTheLastCreatedUntilItIsDestroyed) {
    engine::Driver driver;
    engine::Scene& scene = driver.GetScene();
    EXPECT_FALSE(Manager::Ins());
    Ref<GameObject> a = scene.Create("A");
    Ref<Manager> first = a->AddComponent<Manager>();
    EXPECT_EQ(Manager::Ins(), first);
    Ref<GameObject> b = scene.Create("B");
    Ref<Manager> second = b->AddComponent<Manager>();
    EXPECT_EQ(Manager::Ins(), second);
    EXPECT_FALSE(OtherManager::Ins());  // each type has its own

    scene.Destroy(a);
    // Destroying an instance that Ins() no longer designates must not clear it.
    EXPECT_EQ(Manager::Ins(), second);
    scene.Destroy(b);
    EXPECT_FALSE(Manager::Ins());
}

TEST(SingletonTest, APoolOfItsOwnTypeIsReachedTheSameWay) {
    engine::Driver driver;
    Ref<GameObject> a = driver.GetScene().Create("A");
    Ref<NamedPool> first = a->AddComponent<NamedPool>();
    Ref<NamedPool> second = driver.GetScene().Create("B")->AddComponent<NamedPool>();
    EXPECT_EQ(NamedPool::Ins(), second);
    driver.GetScene().Destroy(Ref<GameObject>(&second->GetGameObject()));
    // There is no fallback to an older instance: first is still alive, yet Ins() is empty once the
    // latest is gone.
    EXPECT_FALSE(NamedPool::Ins());
    EXPECT_TRUE(first);
}

}  // namespace
