#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A long frame (a debugger stop, a resume from the background) over a short
// endless loop would otherwise replay every loop it missed; beyond this many the
// older ones are skipped without their callbacks.
constexpr int kMaxLoopsPerMove = 1000;

}  // namespace

// [SECTION] TweenNode

double TweenNode::FullTime() const {
    if (duration <= 0) return delay;
    if (loops < 0) return kInfinity;
    return delay + duration * std::max(loops, 1);
}

void TweenNode::Split(double t, int& loop, double& pos) const {
    if (duration <= 0) {
        loop = 0;
        pos = 0;
        return;
    }
    if (!Endless() && t >= FullTime() - delay - kTweenTimeEpsilon) {
        loop = std::max(loops, 1) - 1;
        pos = duration;
        return;
    }
    // t >= 0, so truncation is floor (and much cheaper than std::floor on
    // plain x86-64, where it is a library call).
    double n =
        std::min((t + kTweenTimeEpsilon) / duration, double(std::numeric_limits<int>::max() - 1));
    n = static_cast<double>(static_cast<int64_t>(n));
    loop = static_cast<int>(n);
    pos = std::clamp(t - n * duration, 0.0, duration);
}

void TweenNode::Position(int& loop, double& pos) const {
    loop = 0;
    pos = 0;
    if (elapsed > delay) Split(elapsed - delay, loop, pos);
}

int TweenNode::CompletedLoops() const {
    if (complete) return duration > 0 ? std::max(loops, 1) : 1;
    int loop;
    double pos;
    Position(loop, pos);
    return loop;
}

bool TweenNode::TargetsAlive() const {
    if (!target.IsNull() && !Object::Resolve(target)) return false;
    if (link && !link()) return false;
    return true;
}

bool TweenNode::Fire(TweenCallback& slot) {
    if (!slot) return IsAlive();
    uint32_t serial = serial_;
    // Called from a moved-out copy: the callback may replace its own slot.
    // Put back afterwards, even when it throws.
    struct PutBack {
        TweenCallback& slot;
        TweenCallback callback;
        ~PutBack() {
            if (!slot) slot = std::move(callback);
        }
    } running{slot, std::move(slot)};
    slot = nullptr;
    running.callback();
    return IsAlive() && serial_ == serial;
}

void TweenNode::Goto(double time) {
    if (!IsAlive()) return;
    if (!TargetsAlive()) {
        Kill();
        return;
    }
    uint32_t serial = ++serial_;
    auto overtaken = [&] { return !IsAlive() || serial_ != serial; };

    double full = FullTime();
    time = std::clamp(time, 0.0, full);
    if (time >= full - kTweenTimeEpsilon) time = full;
    double old = elapsed;
    elapsed = time;

    if (time < delay) {
        complete = false;
        // Moved back into the delay: show the start again.
        if (started && old >= delay) Render(0, duration, 0);
        return;
    }
    if (!started) {
        started = true;
        OnStarted();
        if (!Fire(onStart)) return;
    }

    int loop;
    double pos;
    Split(time - delay, loop, pos);
    int oldLoop = 0;
    double oldPos = 0;
    if (old > delay) Split(old - delay, oldLoop, oldPos);

    if (loop > oldLoop || (loop == oldLoop && pos >= oldPos)) {
        if (loop - oldLoop > kMaxLoopsPerMove) {
            oldLoop = loop - kMaxLoopsPerMove;
            oldPos = 0;
        }
        double from = oldPos;
        for (int l = oldLoop; l < loop; ++l) {
            Render(l, from, duration);
            if (overtaken()) return;
            if (!Fire(onStepComplete)) return;
            OnLoopBegin(l + 1);
            if (overtaken()) return;
            from = 0;
        }
        Render(loop, from, pos);
    } else {
        Render(loop, loop == oldLoop ? oldPos : duration, pos);
    }
    if (overtaken()) return;
    if (!Fire(onUpdate)) return;

    if (time < full) {
        complete = false;
        return;
    }
    if (complete) return;
    complete = true;
    if (!Fire(onStepComplete)) return;
    if (!Fire(onComplete)) return;
    if (autoKill && !parent) Kill();
}

void TweenNode::Rewind() {
    if (!IsAlive()) return;
    ++serial_;
    if (isSequence_) {
        RewindChildren();
    } else if (started) {
        Render(0, duration, 0);
    }
    elapsed = 0;
    complete = false;
}

void TweenNode::Kill() {
    if (!IsAlive()) return;
    MarkDestroyed();
    ++serial_;
    KillChildren();
    if (manager && !parent) manager->NodeKilled(*this);
    if (onKill) {
        TweenCallback callback = std::move(onKill);
        onKill = nullptr;
        callback();
    }
}

// [SECTION] SequenceNode

void SequenceNode::Insert(double start, std::unique_ptr<TweenNode> node) {
    start = std::max(0.0, start);
    node->parent = this;
    double end = start + node->FullTime();
    auto at = std::upper_bound(items.begin(), items.end(), start,
                               [](double s, const Item& item) { return s < item.start; });
    items.insert(at, Item{start, std::move(node)});
    duration = std::max(duration, end);
    lastStart = start;
}

void SequenceNode::Shift(double seconds) {
    for (Item& item : items) item.start += seconds;
    duration += seconds;
    lastStart += seconds;
}

double SequenceNode::Map(double pos) const {
    if (ease == Ease::Linear || duration <= 0) return pos;
    return duration * EaseValue(ease, static_cast<float>(pos / duration));
}

void SequenceNode::Render(int loop, double from, double to) {
    double a = Map(from);
    double b = Map(to);
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        a = duration - a;
        b = duration - b;
    }
    MovePlayhead(a, b);
}

void SequenceNode::MovePlayhead(double from, double to) {
    if (to > from) {
        // Stop at every start and end on the way, so that callbacks and
        // completions run in timeline order even when one frame spans several.
        std::vector<double> stops;
        for (const Item& item : items) {
            double end = item.start + item.node->FullTime();
            for (double at : {item.start, end}) {
                if (at > from + kTweenTimeEpsilon && at < to - kTweenTimeEpsilon)
                    stops.push_back(at);
            }
        }
        if (!stops.empty()) {
            std::sort(stops.begin(), stops.end());
            uint32_t serial = Serial();
            for (double at : stops) {
                MoveForward(at);
                if (!IsAlive() || Serial() != serial) return;
            }
        }
        MoveForward(to);
        return;
    }
    if (to == from) {
        MoveForward(to);
        return;
    }
    uint32_t serial = Serial();
    for (size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        if (!item.node->IsAlive()) continue;
        if (to < item.start - kTweenTimeEpsilon) {
            // Played back past its start: as if never reached, so it fires again.
            if (item.node->started || item.node->complete) item.node->Rewind();
        } else {
            MoveItem(item, to);
        }
        if (!IsAlive() || Serial() != serial) return;
    }
}

void SequenceNode::MoveForward(double to) {
    uint32_t serial = Serial();
    for (Item& item : items) {
        // Ordered by start: the rest has not been reached yet.
        if (to < item.start - kTweenTimeEpsilon) break;
        if (!item.node->IsAlive()) continue;
        MoveItem(item, to);
        if (!IsAlive() || Serial() != serial) return;
    }
}

void SequenceNode::MoveItem(Item& item, double to) {
    TweenNode& node = *item.node;
    double full = node.FullTime();
    double target = std::min(std::max(0.0, to - item.start), full);
    // Nothing to do for a nested tween that is already there.
    if (node.started && target == node.elapsed && (node.complete || target < full)) return;
    node.Goto(target);
}

void SequenceNode::OnLoopBegin(int loop) {
    // A yoyo turns around where it is; the other loop types start over.
    if (loopType != LoopType::Yoyo) RewindChildren();
}

void SequenceNode::RewindChildren() {
    // Latest first, so the earliest tween of a shared target sets its start last.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].node->IsAlive()) items[i].node->Rewind();
    }
}

void SequenceNode::KillChildren() {
    for (Item& item : items) item.node->Kill();
}

}  // namespace engine
