/*
 * Implements the handles through which game code sets up and steers tweens and fills sequences.
 * Each call looks its node up anew: the setters report a dead tween through Require, while Kill,
 * Complete, Pause and the queries accept one quietly. A node's elapsed time includes its delay, so
 * the handles add or subtract the delay wherever they take or give seconds. Sequence calls work
 * only before the sequence first runs, and Insert passes the child's node to it after every check
 * has succeeded.
 */
#include "engine/tween/Tween.h"

#include <cassert>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Misuse.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// A programming mistake: says what to do instead, then stops a checked build.
// Release builds log the line and ignore the call.
void Misuse(std::string_view message) {
    ReportMisuse("tween", message);
}

// Goto, Restart and Complete clear fresh, so a tween moved by hand no longer counts as new, even
// if it stands at time 0.
bool IsFreshTweenOf(const TweenNode& node) {
    return node.fresh && !node.started && node.elapsed == 0;
}

}  // namespace

// [SECTION] TweenHandle

template <class Self>
TweenNode* TweenHandle<Self>::Require(const char* operation) const {
    // Null after the report, so callers test the pointer and skip their change in builds where
    // Misuse returns.
    TweenNode* node = Node();
    if (!node) Misuse(std::string(operation) + "() on a dead tween; create a new one");
    return node;
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (TweenNode* node = Require("SetEase")) node->ease = ease;
    return This();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    if (TweenNode* node = Require("SetDelay")) node->delay = std::max(0.0f, seconds);
    return This();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    if (TweenNode* node = Require("SetLoops")) {
        // Any negative count is stored as -1 and 0 is raised to 1: SetLoops(-5) gives -1,
        // SetLoops(0) gives 1.
        node->loops = count < 0 ? -1 : std::max(count, 1);
        node->loopType = type;
    }
    return This();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool unscaled) {
    if (TweenNode* node = Require("SetUpdate")) node->unscaled = unscaled;
    return This();
}

template <class Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (TweenNode* node = Require("SetAutoKill")) node->autoKill = autoKill;
    return This();
}

template <class Self>
Self& TweenHandle<Self>::SetId(std::string id) {
    if (TweenNode* node = Require("SetId")) node->id = std::move(id);
    return This();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(ObjectId target) {
    if (TweenNode* node = Require("SetTarget")) node->target = target;
    return This();
}

template <class Self>
Self& TweenHandle<Self>::SetLink(std::function<bool()> alive) {
    if (TweenNode* node = Require("SetLink")) node->link = std::move(alive);
    return This();
}

// #Name puts the setter's own name into the misuse message. Setting a callback replaces the one
// before it; they do not add up.
#define TWEEN_CALLBACK_SETTER(Name, field)                                       \
    template <class Self>                                                        \
    Self& TweenHandle<Self>::Name(TweenCallback callback) {                      \
        if (TweenNode* node = Require(#Name)) node->field = std::move(callback); \
        return This();                                                           \
    }

TWEEN_CALLBACK_SETTER(OnStart, onStart)
TWEEN_CALLBACK_SETTER(OnPlay, onPlay)
TWEEN_CALLBACK_SETTER(OnPause, onPause)
TWEEN_CALLBACK_SETTER(OnUpdate, onUpdate)
TWEEN_CALLBACK_SETTER(OnStepComplete, onStepComplete)
TWEEN_CALLBACK_SETTER(OnComplete, onComplete)
TWEEN_CALLBACK_SETTER(OnKill, onKill)

#undef TWEEN_CALLBACK_SETTER

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
    TweenNode* node = Node();
    if (!node) return;
    // Only a finite tween outside a sequence can jump to its end. For others Kill(true) is the
    // same as Kill(false).
    if (complete && !node->parent && !node->Endless()) {
        node->fresh = false;
        node->Goto(node->FullTime());
    }
    // Completing may have auto-killed it already; Kill is then a no-op.
    node->Kill();
}

template <class Self>
void TweenHandle<Self>::Complete() {
    TweenNode* node = Node();
    if (!node) return;
    if (node->parent) {
        Misuse("Complete() on a tween inside a sequence; complete the sequence instead");
        return;
    }
    // Endless tweens have no end to jump to, so the call does nothing and reports nothing.
    if (node->Endless()) return;
    node->fresh = false;
    node->Goto(node->FullTime());
}

template <class Self>
Self& TweenHandle<Self>::Pause() {
    TweenNode* node = Node();
    // The callback fires only on a real change, and after the flag is set, so calling Pause again
    // from inside it does not fire it twice.
    if (node && node->playing) {
        node->playing = false;
        node->Fire(node->onPause);
    }
    return This();
}

template <class Self>
Self& TweenHandle<Self>::Play() {
    TweenNode* node = Require("Play");
    // The mirror of Pause, except that a dead tween is reported. The elapsed time is not touched
    // here.
    if (node && !node->playing) {
        node->playing = true;
        node->Fire(node->onPlay);
    }
    return This();
}

template <class Self>
Self& TweenHandle<Self>::Restart(bool includeDelay) {
    TweenNode* node = Require("Restart");
    if (!node) return This();
    if (node->parent) {
        Misuse("Restart() on a tween inside a sequence; restart the sequence instead");
        return This();
    }
    node->Rewind();
    node->fresh = false;
    node->playing = true;
    // The node's time starts with the delay: with a delay of 0.5, including it goes to 0 and waits
    // again, leaving it out goes to 0.5.
    node->Goto(includeDelay ? 0.0 : node->delay);
    return This();
}

template <class Self>
Self& TweenHandle<Self>::Rewind() {
    TweenNode* node = Require("Rewind");
    // Inside a sequence this does nothing, without the report that Restart and Goto make.
    if (!node || node->parent) return This();
    node->Rewind();
    node->playing = false;
    return This();
}

template <class Self>
Self& TweenHandle<Self>::Goto(float seconds, bool andPlay) {
    TweenNode* node = Require("Goto");
    if (!node) return This();
    if (node->parent) {
        Misuse("Goto() on a tween inside a sequence; move the sequence instead");
        return This();
    }
    node->fresh = false;
    node->playing = andPlay;
    // Seconds count from the end of the delay: with a delay of 0.5, Goto(2) moves the node to 2.5
    // and Goto(-1) to 0.5.
    node->Goto(node->delay + std::max(0.0f, seconds));
    return This();
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    return Node() != nullptr;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    TweenNode* node = Node();
    // A finished tween is not playing, even if its flag is still set.
    return node && node->playing && !node->complete;
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
    TweenNode* node = Node();
    // False for a dead tween too, so one that auto-killed itself on completing does not read as
    // complete.
    return node && node->complete;
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    TweenNode* node = Node();
    if (!node) return 0;
    // Clamped because the difference is negative during the delay: with a delay of 1, elapsed 0.4
    // gives 0 and elapsed 3 gives 2.
    if (includeLoops) return static_cast<float>(std::max(0.0, node->elapsed - node->delay));
    int loop;
    double pos;
    node->Position(loop, pos);
    return static_cast<float>(pos);
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    TweenNode* node = Node();
    if (!node) return 0;
    if (!includeLoops) return static_cast<float>(node->duration);
    // FullTime includes the delay; taking it off makes this comparable with Elapsed(true).
    return static_cast<float>(node->FullTime() - node->delay);
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    TweenNode* node = Node();
    return node ? node->CompletedLoops() : 0;
}

// The member templates are defined in this source file, so other sources can link only against the
// handles instantiated here. A new handle type needs its own line, after the definitions.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// [SECTION] Tween

Tween& Tween::SetRelative(bool relative) {
    TweenNode* node = Require("SetRelative");
    // A Tween handle can refer to a sequence, so the kind is asked of the node.
    if (node && node->IsSequence()) {
        Misuse("SetRelative() on a sequence; set it on the tweens inside");
    } else if (node) {
        node->relative = relative;
    }
    return *this;
}

Tween& Tween::From() {
    TweenNode* node = Require("From");
    // A FromTo tween was already given both its ends.
    if (node && (node->IsSequence() || node->mode == TweenMode::FromTo)) {
        Misuse("From() needs a tween made with To()");
    } else if (node) {
        node->mode = TweenMode::From;
    }
    return *this;
}

// [SECTION] Sequence

SequenceNode* Sequence::RequireSequence(const char* operation) const {
    TweenNode* node = Require(operation);
    if (!node) return nullptr;
    // Building moves item times and the total duration, which must stay put once the sequence
    // runs.
    if (!node->fresh || node->started) {
        Misuse(std::string(operation) +
               "() on a sequence that is already running; build it in the frame it is created");
        return nullptr;
    }
    if (node->parent) {
        Misuse(std::string(operation) +
               "() on a sequence inside another; fill it before nesting it");
        return nullptr;
    }
    // The cast holds as long as Sequence handles are made only for SequenceNodes.
    return static_cast<SequenceNode*>(node);
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    SequenceNode* seq = RequireSequence("Insert");
    TweenNode* child = tween.Node();
    if (!seq) return *this;
    // This test comes first because the later ones read through child. Comparing child with seq
    // keeps a sequence from containing itself.
    if (!child) {
        Misuse("a dead tween cannot join a sequence");
    } else if (child == seq || child->parent) {
        Misuse("the tween is already in a sequence; a tween can join only one");
    } else if (!IsFreshTweenOf(*child)) {
        Misuse("the tween has already started; only new tweens can join a sequence");
    } else if (child->Endless()) {
        Misuse("an endless tween cannot join a sequence; loop the sequence instead");
    } else if (child->manager != seq->manager) {
        Misuse("the tween belongs to another TweenManager");
    } else {
        // Adopt takes the node over from the manager for the sequence to own. Running it last
        // leaves a refused tween as it was.
        seq->Insert(std::max(0.0f, seconds), seq->manager->Adopt(*child));
    }
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    SequenceNode* seq = RequireSequence("Append");
    // The current duration is where the items end, so the new one starts there: after 2 seconds of
    // items, at 2.
    return seq ? Insert(static_cast<float>(seq->duration), tween) : *this;
}

Sequence& Sequence::Join(Tween tween) {
    SequenceNode* seq = RequireSequence("Join");
    // Starts beside the latest item: if that was appended at 2, this one starts at 2 as well,
    // whatever its length.
    return seq ? Insert(static_cast<float>(seq->lastStart), tween) : *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceNode* seq = RequireSequence("AppendInterval")) {
        // An interval is an item too: Join after it runs beside it.
        seq->lastStart = seq->duration;
        // After 2 seconds of items, an interval of 1 leaves lastStart at 2 and duration at 3: Join
        // then starts at 2, Append at 3.
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (SequenceNode* seq = RequireSequence("PrependInterval")) seq->Shift(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    SequenceNode* seq = RequireSequence("AppendCallback");
    return seq ? InsertCallback(static_cast<float>(seq->duration), std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
    if (SequenceNode* seq = RequireSequence("InsertCallback")) {
        auto node = std::make_unique<CallbackNode>(seq->manager);
        // The callback travels as the onComplete of a node of its own, so the sequence can hold it
        // like any other item.
        node->onComplete = std::move(callback);
        // A callback does not move Join's anchor.
        double anchor = seq->lastStart;
        // Insert moves lastStart to the new item, so the saved value is put back: with a tween
        // from 2 to 3, a callback appended at 3 leaves Join starting at 2.
        seq->Insert(std::max(0.0f, seconds), std::move(node));
        seq->lastStart = anchor;
    }
    return *this;
}

}  // namespace engine
