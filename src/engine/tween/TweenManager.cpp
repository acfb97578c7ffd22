/*
 * Owns the top-level tweens and moves them forward once per frame. Nodes sit in tweens_, or in
 * pending_ when they are made while Update is running, and each node's listIndex and inPending say
 * where, so a sequence can take one over without a search. Killing or nesting a tween removes no
 * slot: it marks the manager dirty, and Compact closes the gaps at the end of Update. Until then
 * slots may be null or hold dead nodes, which the walks here have to skip.
 */
#include "engine/tween/TweenManager.h"

#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Callbacks that start tweens whose starts start more tweens: a chain this
// long in one frame is a loop in game code, not an animation.
constexpr int kMaxStartRounds = 64;

}  // namespace

TweenManager::~TweenManager() = default;

void TweenManager::AddNode(std::unique_ptr<TweenNode> node) {
    assert(node->duration >= 0 && "a tween needs a duration of 0 or more seconds");
    // Written as a negation so that NaN is caught as well as negative values; it takes effect in
    // builds where assert is compiled out.
    if (!(node->duration >= 0)) node->duration = 0;
    // Counts live top-level tweens. NodeKilled and Adopt take one off again, whichever ends the
    // node's time in the lists.
    ++live_;
    if (updating_) {
        node->inPending = true;
        node->listIndex = pending_.size();
        pending_.push_back(std::move(node));
    } else {
        node->inPending = false;
        node->listIndex = tweens_.size();
        tweens_.push_back(std::move(node));
    }
}

Tween TweenManager::Float(float from, float to, float duration,
                          std::function<void(float)> onValue) {
    return FromTo(
        [onValue = std::move(onValue)](const float& v) {
            if (onValue) onValue(v);
        },
        from, to, duration);
}

Sequence TweenManager::CreateSequence() {
    auto node = std::make_unique<SequenceNode>(this);
    return Sequence(Add(std::move(node)));
}

Tween TweenManager::DelayedCall(float delay, TweenCallback callback, bool unscaled) {
    // A sequence of one interval and one callback, so killing the returned handle before the delay
    // is over cancels the call.
    Sequence seq = CreateSequence();
    seq.AppendInterval(delay).AppendCallback(std::move(callback)).SetUpdate(unscaled);
    return seq;
}

void TweenManager::NodeKilled(TweenNode& node) {
    --live_;
    // The node is not destroyed here, because a callback may kill the very tween whose step is
    // still running. It keeps its slot until Compact.
    dirty_ = true;
}

std::unique_ptr<TweenNode> TweenManager::Adopt(TweenNode& node) {
    auto& list = node.inPending ? pending_ : tweens_;
    assert(node.listIndex < list.size() && list[node.listIndex].get() == &node);
    // Moving the pointer out leaves a null slot, so the other nodes' listIndex values stay right.
    // The tween now belongs to the caller and no longer counts as top-level.
    std::unique_ptr<TweenNode> owned = std::move(list[node.listIndex]);
    --live_;
    dirty_ = true;
    return owned;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    assert(!updating_ && "TweenManager::Update() from inside a tween callback");
    auto frameTime = [this](float dt) -> double {
        // False for NaN too, which therefore counts as 0. The warning is logged once per manager,
        // not every frame.
        if (dt >= 0) return dt;
        if (!warnedBadTime_) {
            warnedBadTime_ = true;
            Log::Warning("tween", "frame time " + std::to_string(dt) + " counted as 0");
        }
        return 0;
    };
    double scaled = frameTime(scaledDt);
    double unscaled = frameTime(unscaledDt);

    updating_ = true;
    // A callback that throws ends the update there; the tweens made so far
    // still join the list, so the next update carries on.
    struct Unwind {
        TweenManager& manager;
        ~Unwind() {
            // At a normal end updating_ is already false and there is nothing to do; the rest runs
            // when an exception leaves Update early.
            if (!manager.updating_) return;
            manager.updating_ = false;
            manager.AdoptPending();
            manager.dirty_ = true;
        }
    } unwind{*this};
    // Tweens added meanwhile go to pending_, so this walk sees a fixed list.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode* node = tweens_[i].get();
        // Tested when the walk reaches the slot, not beforehand, as an earlier tween's callback
        // may have killed, paused or nested this one.
        if (!node || !node->IsAlive() || !node->playing || node->complete) continue;
        if (node->fresh) {
            node->fresh = false;
            // Going to the time it already has starts the tween without counting any. With frames
            // of 0.1 s, a tween at 0 goes to 0 in this update and to 0.1 in the next.
            node->Goto(node->elapsed);
        } else {
            node->Goto(node->elapsed + (node->unscaled ? unscaled : scaled));
        }
    }
    // Runs while updating_ is still true, so tweens made by starting tweens go to pending_ and get
    // a round of their own.
    StartPending();
    updating_ = false;
    if (dirty_) Compact();
}

void TweenManager::StartPending() {
    // Each round starts the tweens made in the round before. If A is pending, A's start makes B
    // and B's start makes C, they start in rounds 0, 1 and 2.
    for (int round = 0; !pending_.empty(); ++round) {
        if (round == kMaxStartRounds) {
            Log::Error("tween", "tweens keep starting new tweens in the same frame; " +
                                    std::to_string(pending_.size()) + " left for the next frame");
            break;
        }
        // Into the main list first, so that Adopt finds them while they start.
        size_t first = tweens_.size();
        AdoptPending();
        for (size_t i = first; i < tweens_.size(); ++i) {
            TweenNode* node = tweens_[i].get();
            // A callback may have completed the tween already, which clears fresh; it must not be
            // started a second time. A paused one stays fresh and starts in an update after it is
            // played.
            if (!node || !node->IsAlive() || !node->playing || !node->fresh) continue;
            node->fresh = false;
            node->Goto(node->elapsed);
        }
    }
    // Left over after the guard: start with the next update.
    AdoptPending();
}

void TweenManager::AdoptPending() {
    for (auto& node : pending_) {
        if (node) {
            node->inPending = false;
            node->listIndex = tweens_.size();
        }
        // Null slots left by Adopt are carried over too; Adopt has set dirty_, so Compact drops
        // them.
        tweens_.push_back(std::move(node));
    }
    pending_.clear();
}

void TweenManager::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i] || !tweens_[i]->IsAlive()) continue;
        // Closes gaps while keeping creation order. For [A, dead, C], C moves into slot 1,
        // destroying the dead node there, gets listIndex 1, and the list is cut to 2.
        if (kept != i) tweens_[kept] = std::move(tweens_[i]);
        tweens_[kept]->listIndex = kept;
        ++kept;
    }
    // Destroying the dead nodes runs no game code: callbacks are only stored.
    tweens_.resize(kept);
    dirty_ = false;
}

void TweenManager::CompleteNode(TweenNode& node) {
    // An endless tween has no end to jump to, so a kill with `complete` just stops it where it is.
    if (node.Endless()) return;
    node.fresh = false;
    node.Goto(node.FullTime());
}

int TweenManager::KillWhere(bool complete, const std::function<bool(const TweenNode&)>& match) {
    int killed = 0;
    // By index over the sizes at the start: callbacks may add tweens (those live on).
    for (auto* list : {&tweens_, &pending_}) {
        // Indices rather than iterators, because a completing tween's callback may add tweens and
        // make the vector reallocate. The node itself does not move when that happens.
        size_t count = list->size();
        for (size_t i = 0; i < count && i < list->size(); ++i) {
            TweenNode* node = (*list)[i].get();
            if (!node || !node->IsAlive() || !match(*node)) continue;
            if (complete) CompleteNode(*node);
            node->Kill();
            // Counted once, whether the jump to the end already finished the tween through
            // auto-kill or Kill did.
            ++killed;
        }
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    return KillWhere(complete, [](const TweenNode&) { return true; });
}

int TweenManager::Kill(std::string_view id, bool complete) {
    // Only top-level tweens are searched; an id given to a tween that was later nested is not
    // found here.
    return KillWhere(complete, [id](const TweenNode& node) { return node.id == id; });
}

int TweenManager::KillTweensOf(ObjectId target, bool complete) {
    // A null id would otherwise match tweens whose own target is null.
    if (target.IsNull()) return 0;
    return KillWhere(complete, [target](const TweenNode& node) { return node.target == target; });
}

bool TweenManager::IsTweening(ObjectId target) const {
    if (target.IsNull()) return false;
    for (auto* list : {&tweens_, &pending_}) {
        for (const auto& node : *list) {
            // A paused tween still counts as tweening. One that is complete but kept alive does
            // not, although Count() includes it.
            if (node && node->IsAlive() && node->target == target && !node->complete) return true;
        }
    }
    return false;
}

// [SECTION] Tweens

namespace Tweens {

TweenManager& Manager() {
    // Looked up on every call rather than cached, so the shortcuts follow whichever engine is
    // current.
    Engine* engine = Engine::Current();
    assert(engine &&
           "Tweens:: needs a running Engine; without one, call a TweenManager's own methods");
    return engine->GetTweens();
}

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Manager().Float(from, to, duration, std::move(onValue));
}

// The return type needs its namespace because this function's name hides the class inside Tweens.
engine::Sequence Sequence() {
    return Manager().CreateSequence();
}

Tween DelayedCall(float delay, TweenCallback callback, bool unscaled) {
    return Manager().DelayedCall(delay, std::move(callback), unscaled);
}

int KillAll(bool complete) {
    return Manager().KillAll(complete);
}

int Kill(std::string_view id, bool complete) {
    return Manager().Kill(id, complete);
}

int KillTweensOf(ObjectId target, bool complete) {
    return Manager().KillTweensOf(target, complete);
}

bool IsTweening(ObjectId target) {
    return Manager().IsTweening(target);
}

int Count() {
    return Manager().Count();
}

}  // namespace Tweens

}  // namespace engine
