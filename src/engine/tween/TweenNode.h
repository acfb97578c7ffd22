#pragma once

// The tween machinery behind the Tween and Sequence handles. Game code does not
// use these classes directly; they are public so that the typed creation
// functions (TweenManager::To and friends) can be templates.
//
// Every tween keeps a local clock, `elapsed`, measured from its creation and
// made of its delay followed by its loops. Moving the clock (Goto) renders the
// value for the new time and fires the callbacks that the move passed, in
// order. A sequence is a tween whose "value" is a timeline of nested tweens,
// each placed at a start time; moving the sequence's clock moves every nested
// clock the move crosses, so time left over by one nested tween is already in
// the next one's clock: nothing drifts with the frame rate.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class SequenceNode;

enum class LoopType {
    Restart = 0,      // each loop starts again from the start value
    Yoyo = 1,         // odd loops play backwards
    Incremental = 2,  // each loop continues from where the previous one ended
};

using TweenCallback = std::function<void()>;

// How a tweener picks its start and end values when it starts.
enum class TweenMode {
    To,      // from the current value to the given one
    From,    // from the given value back to the current one
    FromTo,  // between two given values; the getter is not used
};

// Clock times closer than this count as equal, so that thirty frames of 1/60 s
// (rounded to float) end a 0.5 s tween on the thirtieth frame, never on the
// thirty-first; it is far below any frame time.
inline constexpr double kTweenTimeEpsilon = 1e-6;

// How a tween value type is interpolated. Types with +, - and * float (float,
// Vec2, Vec3) work as they are; others specialise this.
template <class T>
struct TweenValue {
    static T Lerp(const T& a, const T& b, float t) {
        if (t == 1) return b;  // the end value exactly, not a + (b - a)
        return a + (b - a) * t;
    }
    static T Add(const T& a, const T& b) { return a + b; }
};

template <>
struct TweenValue<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        if (t == 1) return b;
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& a, const Color& b) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }
};

class TweenNode : public Object {
public:
    explicit TweenNode(TweenManager* manager) : manager(manager) {}
    ~TweenNode() override = default;

    // Settings
    double delay = 0;     // seconds before the first loop
    double duration = 0;  // seconds of one loop
    int loops = 1;        // -1 = endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool unscaled = false;  // top-level only: runs on unscaled time
    bool autoKill = true;   // top-level only: dies once complete
    bool relative = false;  // tweeners: the given value is an offset from the current one
    TweenMode mode = TweenMode::To;
    std::string id;
    ObjectId target;             // kill-by-target key; the tween dies with this object
    std::function<bool()> link;  // the tween dies once this returns false
    TweenCallback onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill;

    // State
    double elapsed = 0;  // local clock, 0 .. FullTime()
    bool playing = true;
    bool started = false;  // the delay is over and the start values are taken
    bool complete = false;
    bool fresh = true;  // not yet seen by an update (see TweenManager::Update)
    SequenceNode* parent = nullptr;
    TweenManager* manager = nullptr;

    // Where the manager keeps it (top-level tweens only).
    size_t listIndex = 0;
    bool inPending = false;

    bool IsAlive() const { return !IsDestroyed(); }
    bool IsSequence() const { return isSequence_; }
    // Endless loops need a length; a zero-length tween always plays once.
    bool Endless() const { return loops < 0 && duration > 0; }
    // Delay plus every loop; infinite when endless.
    double FullTime() const;
    // Loops finished so far.
    int CompletedLoops() const;
    // The loop the clock is in and the position inside it (0 .. duration).
    void Position(int& loop, double& pos) const;

    // Moves the local clock to `time` (clamped to 0 .. FullTime()), renders and
    // fires the callbacks passed on the way. Dies quietly when its target is gone.
    void Goto(double time);
    // Back to the start values without callbacks; the next pass fires them again.
    void Rewind();
    // Ends the tween now: it and its nested tweens read as dead, OnKill runs.
    void Kill();
    // False once the target object is destroyed or the link says so.
    bool TargetsAlive() const;
    // Runs a callback slot; false when the tween died or was moved meanwhile
    // (a callback that kills, restarts or completes its own tween).
    bool Fire(TweenCallback& slot);

protected:
    // Takes the start values (first start only).
    virtual void OnStarted() {}
    // Shows loop `loop` at position `to` (0 .. duration), coming from `from`.
    virtual void Render(int loop, double from, double to) = 0;
    // A new loop begins (after loop - 1 finished).
    virtual void OnLoopBegin(int loop) {}
    virtual void RewindChildren() {}
    virtual void KillChildren() {}

    uint32_t Serial() const { return serial_; }

    bool isSequence_ = false;

private:
    void Split(double t, int& loop, double& pos) const;
    uint32_t serial_ = 0;  // changes with every Goto, so a nested move can tell it was overtaken
};

// A tween of one value through a getter and a setter.
template <class T>
class TweenerNode final : public TweenNode {
public:
    explicit TweenerNode(TweenManager* manager) : TweenNode(manager) {}

    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T given{};     // the end value (To), the start value (From), or the start (FromTo)
    T givenEnd{};  // FromTo only

    T startValue{};
    T endValue{};

protected:
    void OnStarted() override {
        if (mode == TweenMode::FromTo) {
            startValue = given;
            endValue = givenEnd;
            return;
        }
        T current = getter();
        T other = relative ? TweenValue<T>::Add(current, given) : given;
        startValue = mode == TweenMode::To ? current : other;
        endValue = mode == TweenMode::To ? other : current;
    }

    void Render(int loop, double from, double to) override {
        if (!TargetsAlive()) {
            Kill();
            return;
        }
        double ratio = duration > 0 ? to / duration : 1.0;
        bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
        float eased = EaseValue(ease, static_cast<float>(backwards ? 1 - ratio : ratio));
        float offset = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        setter(TweenValue<T>::Lerp(startValue, endValue, offset + eased));
    }
};

// A callback placed on a sequence's timeline.
class CallbackNode final : public TweenNode {
public:
    explicit CallbackNode(TweenManager* manager) : TweenNode(manager) {}

protected:
    void Render(int, double, double) override {}
};

// A timeline of nested tweens.
class SequenceNode final : public TweenNode {
public:
    explicit SequenceNode(TweenManager* manager) : TweenNode(manager) { isSequence_ = true; }

    struct Item {
        double start = 0;
        std::unique_ptr<TweenNode> node;
    };

    // Places a tween at `start`, after those that start at the same time.
    void Insert(double start, std::unique_ptr<TweenNode> node);
    // Moves every item later by `seconds` and lengthens the timeline.
    void Shift(double seconds);

    std::vector<Item> items;  // ordered by start time
    double lastStart = 0;     // where the last added item starts (for Join)

protected:
    void Render(int loop, double from, double to) override;
    void OnLoopBegin(int loop) override;
    void RewindChildren() override;
    void KillChildren() override;

private:
    void MovePlayhead(double from, double to);
    void MoveForward(double to);
    void MoveItem(Item& item, double to);
    double Map(double pos) const;
};

}  // namespace engine
