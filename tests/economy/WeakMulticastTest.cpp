/*
 * Checks a subscriber list whose entries may be destroyed at any time, even by another subscriber
 * during the same round. Labels in a scene write their names to a shared journal when called, so
 * the journal shows who was called and in what order, and Count() shows which entries the list
 * still holds.
 */
#include "economy/WeakMulticast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/driver/Driver.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::GameObject;
using engine::Ref;
using game::WeakMulticast;

namespace {

// Labels are created by the scene without arguments, so they reach the current test's journal
// through this pointer. The fixture sets it before each test and clears it afterwards.
std::vector<std::string>* journal = nullptr;

class Label : public engine::Component {
public:
    void Refresh() {
        journal->push_back(GetGameObject().GetName());
        // Runs while the list is still being invoked, which is how a test removes a later
        // subscriber in mid-round.
        if (victim) GetScene().Destroy(victim);
    }
    void Other() { journal->push_back(GetGameObject().GetName() + ".Other"); }
    Ref<GameObject> victim;  // destroyed by this label's refresh
};

class WeakMulticastTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &journal_; }
    void TearDown() override { journal = nullptr; }
    Ref<Label> Make(const char* name) {
        return driver_.GetScene().Create(name)->AddComponent<Label>();
    }
    engine::Driver driver_;
    std::vector<std::string> journal_;
    WeakMulticast list_;
};

}  // namespace

TEST_F(WeakMulticastTest, DestroyedSubscribersAreSkippedAndForgotten) {
    Ref<Label> a = Make("a");
    Ref<Label> b = Make("b");
    Ref<Label> c = Make("c");
    list_.Add(a.Get(), &Label::Refresh);
    list_.Add(b.Get(), &Label::Refresh);
    list_.Add(c.Get(), &Label::Refresh);
    // a's refresh destroys c before c's turn in the same round.
    a->victim = Ref<GameObject>(&c->GetGameObject());
    list_.Invoke();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list_.Count(), 2u);

    // b goes without removing itself.
    a->victim.Reset();
    driver_.GetScene().Destroy(Ref<GameObject>(&b->GetGameObject()));
    driver_.Step();
    journal_.clear();
    list_.Invoke();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
    EXPECT_EQ(list_.Count(), 1u);
}

// The entries are Refresh, Other, Refresh. Removing the last match leaves "a", "a.Other"; removing
// the first would give the reverse order.
TEST_F(WeakMulticastTest, RemoveTakesTheLastEqualSubscription) {
    Ref<Label> a = Make("a");
    Ref<Label> b = Make("b");
    list_.Add(a.Get(), &Label::Refresh);
    list_.Add(a.Get(), &Label::Other);
    list_.Add(a.Get(), &Label::Refresh);
    EXPECT_FALSE(list_.Remove(b.Get(), &Label::Refresh));  // never added
    EXPECT_TRUE(list_.Remove(a.Get(), &Label::Refresh));
    list_.Invoke();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "a.Other"}));
}
