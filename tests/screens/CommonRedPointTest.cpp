// The red dot and the mark it follows: when it shows, when it listens, and what
// it lets go of.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/NotifyMark.h"
#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/CommonRedPoint.h"

using engine::GameObject;
using engine::Ref;
using game::CommonRedPoint;
using game::NotifyMark;

namespace {

TEST(NotifyMarkTest, ListenersHearTheFlagAtOnceAndThenOnlyItsChanges) {
    NotifyMark mark;
    std::vector<bool> heard;
    int key = 0;
    const auto listener =
        NotifyMark::Listener::Keyed(&key, 1, [&heard](bool on) { heard.push_back(on); });
    mark.ChangeNotify(true);
    mark.AddListener(listener);
    mark.ChangeNotify(true);  // no change
    mark.ChangeNotify(false);
    mark.ChangeNotify(false);
    mark.ChangeNotify(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(mark.RemoveListener(listener));
    mark.ChangeNotify(false);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_FALSE(mark.RemoveListener(listener));
    EXPECT_FALSE(NotifyMark::IsOn(static_cast<const NotifyMark*>(nullptr)));
    mark.ChangeNotify(true);
    EXPECT_TRUE(NotifyMark::IsOn(&mark));
}

// A button with its dot, in a bare scene.
class RedPoint : public ::testing::Test {
protected:
    void SetUp() override {
        button_ = driver_.GetScene().Create("Button");
        dot_ = driver_.GetScene().Create("Dot", button_);
        point_ = button_->AddComponent<CommonRedPoint>();
        point_->goRedPoint = dot_;
    }

    engine::Driver driver_;
    Ref<GameObject> button_, dot_;
    Ref<CommonRedPoint> point_;
};

TEST_F(RedPoint, ShowsExactlyWhileItsMarkIsOn) {
    auto mark = std::make_shared<NotifyMark>();
    mark->ChangeNotify(true);
    point_->SetData(mark);
    EXPECT_TRUE(dot_->IsActiveSelf());  // on before binding: shown at once
    mark->ChangeNotify(false);
    EXPECT_FALSE(dot_->IsActiveSelf());
    // Bound again to the same mark: still one listener.
    point_->SetData(mark);
    EXPECT_EQ(mark->ListenerCount(), 1u);
    mark->ChangeNotify(true);
    EXPECT_TRUE(dot_->IsActiveSelf());
    // No mark hides it.
    point_->SetData(nullptr);
    EXPECT_FALSE(dot_->IsActiveSelf());
    EXPECT_EQ(mark->ListenerCount(), 0u);
}

TEST_F(RedPoint, SwitchingMarksLeavesTheOldOne) {
    auto first = std::make_shared<NotifyMark>();
    auto second = std::make_shared<NotifyMark>();
    point_->SetData(first);
    point_->SetData(second);
    EXPECT_EQ(first->ListenerCount(), 0u);
    first->ChangeNotify(true);
    EXPECT_FALSE(dot_->IsActiveSelf());
    second->ChangeNotify(true);
    EXPECT_TRUE(dot_->IsActiveSelf());
}

TEST_F(RedPoint, DisabledItLetsGoOfItsMark) {
    auto mark = std::make_shared<NotifyMark>();
    point_->SetData(mark);
    button_->SetActive(false);
    EXPECT_EQ(mark->ListenerCount(), 0u);
    EXPECT_FALSE(point_->GetMark());
    mark->ChangeNotify(true);
    // Enabled again with no mark bound: hidden until the screen binds one.
    button_->SetActive(true);
    EXPECT_FALSE(dot_->IsActiveSelf());
    point_->SetData(mark);
    EXPECT_TRUE(dot_->IsActiveSelf());
}

TEST_F(RedPoint, AMarkGoneWithItsModuleIsSimplyAbsent) {
    auto mark = std::make_shared<NotifyMark>();
    point_->SetData(mark);
    mark.reset();
    EXPECT_FALSE(point_->GetMark());
    button_->SetActive(false);
    button_->SetActive(true);
    EXPECT_FALSE(dot_->IsActiveSelf());
}

TEST_F(RedPoint, ADestroyedDotIsNotCalled) {
    auto mark = std::make_shared<NotifyMark>();
    point_->SetData(mark);
    // Destroyed with its button: it leaves the mark, whose next change touches nothing.
    driver_.GetScene().Destroy(button_);
    driver_.Step(1);
    EXPECT_EQ(mark->ListenerCount(), 0u);
    mark->ChangeNotify(true);
    EXPECT_FALSE(button_);
}

}  // namespace
