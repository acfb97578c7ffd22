#pragma once

// Tween and Sequence: weak handles to running tweens.
//
//   Tween fade = Tweens::To(getAlpha, setAlpha, 1.0f, 0.2f).SetUpdate(true);
//   auto seq = Tweens::Sequence();
//   seq.Append(lift).AppendInterval(0.2f).Append(drop.SetEase(Ease::OutBounce));
//   seq.OnComplete([] { ... });
//
// A handle never owns its tween: the TweenManager does (a nested tween belongs
// to its sequence). A handle reads as false once the tween is dead: killed,
// completed with auto-kill on (the default), or ended because its target object
// was destroyed. Settings return the handle so calls chain; they are meant for a
// tween that is alive (asserting otherwise), and a tween that joins a sequence
// must be set up before it joins. Kill, Complete, Pause and the queries do
// nothing on a dead or empty handle, so "kill the running one, if any" is just
// `seq.Kill()`.
//
// Timing. A tween's clock starts in the frame it is created: that frame's tween
// update takes its start values (OnStart) and counts no time; every later
// update adds its frame time. So with frames of 1/60 s, a 0.5 s tween created
// in frame 0 ends (end value set, OnComplete) in frame 30, and so does a 0.2 s
// delay followed by a 0.3 s tween. See TweenManager::Update.
//
// Callbacks run on the main loop from inside the tween update. They may create,
// kill or restart any tween, their own included.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/TweenNode.h"

namespace engine {

class Tween;
class Sequence;

// What Tween and Sequence share. Self is the handle type the setters return.
template <class Self>
class TweenHandle {
public:
    // Settings
    Self& SetEase(Ease ease);  // tweeners default to OutQuad, sequences to Linear
    Self& SetDelay(float seconds);
    // `count` loops in all (1 = play once, -1 = endless).
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    Self& SetUpdate(bool unscaled);    // true: ignores the time scale (default false)
    Self& SetAutoKill(bool autoKill);  // false: stays alive once complete (default true)
    Self& SetId(std::string id);       // for TweenManager::Kill(id)
    // The tween belongs to this object: TweenManager::KillTweensOf finds it and
    // it dies quietly, without touching anything, once the object is destroyed.
    Self& SetTarget(ObjectId target);
    template <class U>
    Self& SetTarget(const Ref<U>& target) {
        return SetTarget(target.GetId());
    }
    // The tween dies quietly as soon as `alive` returns false (checked before every step).
    Self& SetLink(std::function<bool()> alive);

    // Callbacks
    Self& OnStart(TweenCallback callback);  // once, when the delay is over
    Self& OnPlay(TweenCallback callback);   // Play() after a pause
    Self& OnPause(TweenCallback callback);
    Self& OnUpdate(TweenCallback callback);        // after every step
    Self& OnStepComplete(TweenCallback callback);  // at the end of every loop
    Self& OnComplete(TweenCallback callback);      // at the end of the last loop
    // Once, however the tween dies: Kill, auto-kill, its target gone, its sequence killed.
    Self& OnKill(TweenCallback callback);

    // Control. Kill works on any tween; the others act on top-level tweens
    // (a nested tween follows its sequence).
    void Kill(bool complete = false);  // complete: jump to the end first (OnComplete runs)
    void Complete();                   // jump to the end; no effect on endless loops
    Self& Pause();
    Self& Play();
    Self& Restart(bool includeDelay = true);  // back to the start and playing
    Self& Rewind();                           // back to the start and paused
    // To `seconds` after the delay (loops included); then paused unless andPlay.
    Self& Goto(float seconds, bool andPlay = false);

    // State
    bool IsActive() const;
    bool IsPlaying() const;  // alive, not paused, not complete
    bool IsComplete() const;
    float Elapsed(bool includeLoops = true) const;   // seconds after the delay
    float Duration(bool includeLoops = true) const;  // infinity when endless
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle& other) const { return node_ == other.node_; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(TweenNode* node) : node_(node) {}
    TweenNode* Node() const { return node_.Get(); }
    // The live node, asserting with the operation's name when it is gone.
    TweenNode* Require(const char* operation) const;
    Self& This() { return static_cast<Self&>(*this); }

    Ref<TweenNode> node_;

    friend class Sequence;
    friend class TweenManager;
};

// A tween of one value (a "tweener"), or any tween seen through its common part.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;

    // The given value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // Plays from the given value back to the value at the start.
    Tween& From();

private:
    explicit Tween(TweenNode* node) : TweenHandle(node) {}
    friend class TweenHandle<Tween>;
    friend class Sequence;
    friend class TweenManager;
};

// A timeline of tweens, intervals and callbacks. Build it in the frame it is
// created (before its first update). Nested tweens run on the sequence's
// clock: their delays, loops, eases and callbacks count, their own SetUpdate,
// SetAutoKill and Pause do not. A nested tween takes its start value when the
// timeline reaches it, so a step starts where the steps before it left off.
// Loops: Restart and Incremental both start the timeline over (the nested
// tweens jump back to their start values); Yoyo plays odd loops backwards,
// without their callbacks.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the same time as the last tween or interval added.
    Sequence& Join(Tween tween);
    // At `seconds` from the timeline's start; the timeline grows if needed.
    Sequence& Insert(float seconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float seconds, TweenCallback callback);

    operator Tween() const { return Tween(Node()); }

private:
    explicit Sequence(TweenNode* node) : TweenHandle(node) {}
    SequenceNode* RequireSequence(const char* operation) const;
    friend class TweenHandle<Sequence>;
    friend class TweenManager;
};

}  // namespace engine
