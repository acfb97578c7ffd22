#pragma once

// Routines: timed sequences written as C++20 coroutines and run by the frame
// loop on behalf of a component.
//
//   Routine GameManager::IfWin() {
//       co_await WaitForSeconds(1.0f);   // scaled game time
//       co_await NextFrame();
//       co_await WaitUntil([this] { return ready_; });
//       co_await ShowStars();            // another Routine, run to its end
//   }
//   RoutineHandle h = StartRoutine(IfWin());
//
// A routine runs synchronously from StartRoutine up to its first wait. It is
// owned by its component and stopped (its frame destroyed, never resumed) when
// the component is disabled or destroyed, or by StopRoutine/StopAllRoutines.
// The handle reads null once the routine has finished or been stopped.
//
// Timing, counted in frames of the loop: a routine waiting in frame F resumes
// in the routine pass (after Update) of the first frame G > F for which the
// wait is over. WaitForSeconds(s) is over when the scaled time of frame G is at
// least the scaled time of frame F plus s, so at 60 fps WaitForSeconds(0.5f)
// started in frame F resumes in frame F + 30. NextFrame resumes in F + 1.
// WaitForFixedUpdate resumes right after the next fixed step. WaitUntil and
// WaitWhile test their predicate once per frame from F + 1 on.
//
// An exception escaping a routine is logged as an error and ends the routine.
//
// Trap: a lambda's captures live in the lambda object, not in the coroutine
// frame, so a capturing lambda coroutine dangles once the lambda is gone. Write
// routines as member functions or pass what they need as parameters:
//   StartRoutine([](Ref<GameObject> ball) -> Routine { ... }(ball));
//
// Trap (GCC 12): the temporaries of a co_await expression can be destroyed
// one time too many, so a predicate written inline in
// `co_await WaitUntil([...] { ... })` must capture only what has no destructor
// to run twice: `this`, handles, numbers, plain pointers. A captured string,
// shared or weak pointer or std::function corrupts memory there.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class RunningRoutine;
struct Time;

// Waits a routine can co_await.
struct NextFrame {};
struct WaitForSeconds {
    float seconds = 0;  // scaled game time
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds = 0;  // unscaled time, runs while the time scale is 0
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    // Gives up the frame (the scheduler takes it over).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    enum class WaitKind { None, Frame, ScaledSeconds, UnscaledSeconds, FixedStep, Until, While };

    struct promise_type {
        RunningRoutine* state = nullptr;       // shared by a routine and the ones it awaits
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Each wait records itself on the shared state and suspends.
        struct WaitAwaiter {
            promise_type* promise = nullptr;
            WaitKind kind = WaitKind::Frame;
            double seconds = 0;
            std::function<bool()> predicate = {};
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h);
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame) { return {this, WaitKind::Frame}; }
        WaitAwaiter await_transform(WaitForSeconds w) {
            return {this, WaitKind::ScaledSeconds, w.seconds};
        }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) {
            return {this, WaitKind::UnscaledSeconds, w.seconds};
        }
        WaitAwaiter await_transform(WaitForFixedUpdate) { return {this, WaitKind::FixedStep}; }
        WaitAwaiter await_transform(WaitUntil w) {
            return {this, WaitKind::Until, 0, std::move(w.predicate)};
        }
        WaitAwaiter await_transform(WaitWhile w) {
            return {this, WaitKind::While, 0, std::move(w.predicate)};
        }

        // co_await another routine: it runs inside this one, to its end. The
        // awaiter owns the child's frame.
        struct ChildAwaiter {
            Handle child;
            explicit ChildAwaiter(Handle h) : child(h) {}
            ChildAwaiter(ChildAwaiter&& o) noexcept : child(o.child) { o.child = {}; }
            ChildAwaiter(const ChildAwaiter&) = delete;
            ~ChildAwaiter() {
                if (child) child.destroy();
            }
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child);
    };

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter(child.Release());
}

// A routine in flight. Reached through RoutineHandle; owned by the scheduler.
class RunningRoutine final : public Object {
public:
    Ref<Component> GetOwner() const { return owner_; }

private:
    friend class RoutineScheduler;
    friend struct Routine::promise_type;

    Ref<Component> owner_;
    Component* ownerRaw_ = nullptr;  // for bookkeeping while the owner tears down
    Routine::Handle root_;
    std::coroutine_handle<> leaf_;  // the innermost suspended routine
    Routine::WaitKind wait_ = Routine::WaitKind::None;
    int64_t waitFrame_ = 0;      // frame the wait began in
    int64_t waitFixedStep_ = 0;  // fixed-step count when the wait began
    double waitUntil_ = 0;       // time the wait ends (scaled or unscaled)
    std::function<bool()> predicate_;
    bool running_ = false;
    bool finished_ = false;
    bool stopRequested_ = false;

    void MarkDone() { MarkDestroyed(); }
};

using RoutineHandle = Ref<RunningRoutine>;

// Runs every routine of one engine. The frame loop calls the Tick functions.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    void StopEverything();

    // Resumes routines whose frame waits are over (after Update).
    void TickFrame();
    // Resumes routines waiting for a fixed step (after each FixedUpdate pass).
    void TickFixed();

    size_t GetRunningCount() const;

private:
    void Resume(RunningRoutine& r);
    void Finish(RunningRoutine& r);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    int ticking_ = 0;
};

}  // namespace engine
