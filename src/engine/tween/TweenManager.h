#pragma once

// TweenManager: owns and advances tweens. Every engine owns one
// (Engine::GetTweens) and ticks it at its frame loop's tween step; tests and
// benchmarks may make one by hand and call Update themselves. Tweens: the
// shortcuts game code uses, acting on the current engine's manager.
//
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.5f);
//   Tweens::Float(0, 100, 1.0f, [&](float v) { ShowPercent(v); });
//   Tweens::Sequence().AppendInterval(1).AppendCallback([] { ... });
//
// Main thread only.

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenNode.h"

namespace engine {

class TweenManager {
public:
    TweenManager() = default;
    // Frees every tween without running callbacks; handles read null afterwards.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing top-level tween by its frame time, in creation
    // order; called once per frame by the engine after the components' updates.
    // A tween seen for the first time only starts (takes its start values,
    // counts no time): tweens made during a frame start in that frame's update
    // and count time from the next frame on. Tweens made by callbacks during
    // the walk start at its end, in the same update; tweens killed during it are
    // skipped from then on. A negative or NaN time counts as 0.
    void Update(float scaledDt, float unscaledDt);

    // Creation
    // Tweens the value behind getter/setter from its value at the start to `end`.
    template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
    Tween To(Get&& getter, Set&& setter, const std::type_identity_t<T>& end, float duration);
    // Tweens between two given values; the setter alone is needed.
    template <class T, class Set>
    Tween FromTo(Set&& setter, const T& from, const std::type_identity_t<T>& to, float duration);
    // A number from `from` to `to`, handed to onValue at every step.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    Sequence CreateSequence();
    // Calls `callback` once after `delay` seconds.
    Tween DelayedCall(float delay, TweenCallback callback, bool unscaled = false);

    // Control: each returns how many top-level tweens it killed.
    int KillAll(bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillTweensOf(ObjectId target, bool complete = false);
    template <class U>
    int KillTweensOf(const Ref<U>& target, bool complete = false) {
        return KillTweensOf(target.GetId(), complete);
    }
    bool IsTweening(ObjectId target) const;
    // Live top-level tweens (a sequence counts once, its nested tweens not at all).
    int Count() const { return live_; }

    // Options
    Ease defaultEase = Ease::OutQuad;  // of new tweeners

    // For the tween classes: bookkeeping of their nodes.
    void NodeKilled(TweenNode& node);
    std::unique_ptr<TweenNode> Adopt(TweenNode& node);

private:
    template <class N>
    N* Add(std::unique_ptr<N> node);
    void AddNode(std::unique_ptr<TweenNode> node);
    int KillWhere(bool complete, const std::function<bool(const TweenNode&)>& match);
    void StartPending();
    void AdoptPending();
    void Compact();
    static void CompleteNode(TweenNode& node);

    std::vector<std::unique_ptr<TweenNode>> tweens_;   // top-level, creation order
    std::vector<std::unique_ptr<TweenNode>> pending_;  // made during the walk
    bool updating_ = false;
    bool dirty_ = false;  // something died or was nested: compact after the walk
    bool warnedBadTime_ = false;
    int live_ = 0;
};

// Shortcuts on the current engine's manager (Engine::Current()->GetTweens()).
namespace Tweens {

// The current engine's manager; asserts when no engine is alive.
TweenManager& Manager();

template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
Tween To(Get&& getter, Set&& setter, const std::type_identity_t<T>& end, float duration) {
    return Manager().To(std::forward<Get>(getter), std::forward<Set>(setter), end, duration);
}
template <class T, class Set>
Tween FromTo(Set&& setter, const T& from, const std::type_identity_t<T>& to, float duration) {
    return Manager().FromTo(std::forward<Set>(setter), from, to, duration);
}
// A number from `from` to `to`, handed to onValue at every step.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
engine::Sequence Sequence();
Tween DelayedCall(float delay, TweenCallback callback, bool unscaled = false);

int KillAll(bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillTweensOf(ObjectId target, bool complete = false);
template <class U>
int KillTweensOf(const Ref<U>& target, bool complete = false) {
    return KillTweensOf(target.GetId(), complete);
}
bool IsTweening(ObjectId target);
int Count();

}  // namespace Tweens

// Template definitions

template <class N>
N* TweenManager::Add(std::unique_ptr<N> node) {
    N* raw = node.get();
    AddNode(std::move(node));
    return raw;
}

template <class Get, class Set, class T>
Tween TweenManager::To(Get&& getter, Set&& setter, const std::type_identity_t<T>& end,
                       float duration) {
    auto node = std::make_unique<TweenerNode<T>>(this);
    node->getter = std::forward<Get>(getter);
    node->setter = std::forward<Set>(setter);
    node->given = end;
    node->duration = duration;
    node->ease = defaultEase;
    return Tween(Add(std::move(node)));
}

template <class T, class Set>
Tween TweenManager::FromTo(Set&& setter, const T& from, const std::type_identity_t<T>& to,
                           float duration) {
    auto node = std::make_unique<TweenerNode<T>>(this);
    node->setter = std::forward<Set>(setter);
    node->mode = TweenMode::FromTo;
    node->given = from;
    node->givenEnd = to;
    node->duration = duration;
    node->ease = defaultEase;
    return Tween(Add(std::move(node)));
}

}  // namespace engine
