/*
 * Runs coroutines on behalf of components. Start takes over a coroutine frame and resumes it up to
 * its first wait, the Tick functions resume it when that wait is over, and Finish destroys it. A
 * routine and those it awaits share one RunningRoutine: leaf_ is the coroutine to resume next,
 * root_ the frame to destroy, and a null root_ marks an ended entry. Routine code may start or
 * stop routines while a pass walks the list, so Finish leaves ended entries in place while
 * ticking_ is above zero.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Sums of float frame times drift by far less than this; without it a wait of
// 0.5 s at 60 fps could land one frame late.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Emptied so that the source's destructor does not destroy the same frame again.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // An awaited routine that ends hands control straight back to its awaiter, within the same
    // resume. If an exception has set finished_, the awaiter is not resumed: control returns to
    // Resume, which then destroys the whole chain.
    if (p.continuation && p.state && !p.state->finished_) {
        p.state->leaf_ = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->finished_ = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string owner = "?";
    if (state && state->ownerRaw_) owner = state->ownerRaw_->GetGameObject().GetPath();
    Log::Error("routine", owner + ": " + what);
    // Ends the whole routine, not just the awaited part.
    if (state) state->finished_ = true;
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) {
    RunningRoutine* s = promise->state;
    if (!s) return;  // never started by a scheduler; it just stays suspended
    s->leaf_ = h;
    s->wait_ = kind;
    s->predicate_ = std::move(predicate);
    s->waitUntil_ = seconds;  // made absolute by the scheduler after the resume returns
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& childPromise = child.promise();
    // The child joins the parent's state, so its waits are recorded where the scheduler looks.
    // Returning its handle starts it at once, without losing a frame.
    childPromise.state = parent.promise().state;
    childPromise.continuation = parent;
    if (childPromise.state) childPromise.state->leaf_ = child;
    return child;
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    auto state = std::make_unique<RunningRoutine>();
    RunningRoutine& r = *state;
    r.owner_ = Ref<Component>(&owner);
    r.ownerRaw_ = &owner;
    r.root_ = routine.Release();
    r.root_.promise().state = &r;
    r.leaf_ = r.root_;
    ++owner.routineCount_;
    // The list may grow while a pass is running; entries are allocated one by one, so references
    // to them survive a reallocation.
    routines_.push_back(std::move(state));
    // Taken before Resume, which may run the routine to its end and free r.
    RoutineHandle handle(&r);
    Resume(r);
    return handle;
}

void RoutineScheduler::Resume(RunningRoutine& r) {
    r.wait_ = Routine::WaitKind::None;
    r.running_ = true;
    r.leaf_.resume();
    r.running_ = false;
    if (r.finished_ || r.stopRequested_) {
        Finish(r);
        return;
    }
    r.waitFrame_ = time_.frameCount;
    r.waitFixedStep_ = time_.fixedStepCount;
    // The wait counts from the time at suspension: with time at 2.0, a wait of 0.5 ends at 2.5.
    if (r.wait_ == Routine::WaitKind::ScaledSeconds) r.waitUntil_ += time_.time;
    if (r.wait_ == Routine::WaitKind::UnscaledSeconds) r.waitUntil_ += time_.unscaledTime;
}

void RoutineScheduler::Finish(RunningRoutine& r) {
    if (!r.root_) return;
    if (r.running_) {
        // Stopped from inside itself: the frame goes once the resume returns.
        r.stopRequested_ = true;
        return;
    }
    Routine::Handle root = r.root_;
    // Cleared before destroy, because destructors in the frame may try to stop this routine again;
    // the null root_ makes that second Finish return at once.
    r.root_ = {};
    r.leaf_ = {};
    r.finished_ = true;
    if (r.ownerRaw_) --r.ownerRaw_->routineCount_;
    r.ownerRaw_ = nullptr;
    r.MarkDone();
    // Destroying the root frame also destroys the ChildAwaiter of a pending co_await in it, and
    // with it the child's frame, down the chain.
    root.destroy();
    if (!ticking_) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (RunningRoutine* r = handle.Get()) Finish(*r);
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    // Keeps Finish from compacting, which would shift entries under the loop index.
    ++ticking_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& r = *routines_[i];
        if (r.ownerRaw_ == &owner && r.root_) Finish(r);
    }
    --ticking_;
    if (!ticking_) Compact();
}

// RunningRoutine does not destroy its coroutine frame by itself, so the destructor relies on this
// pass to free those still held.
void RoutineScheduler::StopEverything() {
    ++ticking_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->root_) Finish(*routines_[i]);
    }
    --ticking_;
    Compact();
}

void RoutineScheduler::TickFrame() {
    ++ticking_;
    const size_t n = routines_.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        RunningRoutine& r = *routines_[i];
        // A wait begun in frame 10 is first tested in frame 11, even if its time is already over.
        if (!r.root_ || r.running_ || r.waitFrame_ >= time_.frameCount) continue;
        bool ready = false;
        switch (r.wait_) {
            case Routine::WaitKind::Frame:
                ready = true;
                break;
            case Routine::WaitKind::ScaledSeconds:
                ready = time_.time >= r.waitUntil_ - kTimeEpsilon;
                break;
            case Routine::WaitKind::UnscaledSeconds:
                ready = time_.unscaledTime >= r.waitUntil_ - kTimeEpsilon;
                break;
            case Routine::WaitKind::Until:
                // An empty predicate ends the wait, here and for While, since calling an empty
                // std::function would throw.
                ready = !r.predicate_ || r.predicate_();
                break;
            case Routine::WaitKind::While:
                ready = !r.predicate_ || !r.predicate_();
                break;
            default:
                break;
        }
        // The predicate is game code and may have stopped this very routine, so root_ is tested
        // again.
        if (ready && r.root_) Resume(r);
    }
    --ticking_;
    Compact();
}

void RoutineScheduler::TickFixed() {
    const int64_t fixedStepCount = time_.fixedStepCount;
    ++ticking_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RunningRoutine& r = *routines_[i];
        if (!r.root_ || r.running_ || r.wait_ != Routine::WaitKind::FixedStep) continue;
        // A wait begun at step count 7 resumes at 8, so a routine that waits again during this
        // pass is not resumed twice for one step.
        if (r.waitFixedStep_ < fixedStepCount) Resume(r);
    }
    --ticking_;
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return !r->root_; });
}

size_t RoutineScheduler::GetRunningCount() const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [](const std::unique_ptr<RunningRoutine>& r) { return bool(r->root_); });
}

}  // namespace engine
