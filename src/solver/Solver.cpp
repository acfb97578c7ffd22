#include "solver/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>

namespace game::solver {
namespace {

constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

// One board a search has seen, with how it got there.
struct Node {
    Board board;
    std::uint32_t parent = kNoNode;
    std::uint16_t depth = 0;
    std::uint8_t expanded = 0;
};

// Every board seen by one search, stored once, found again by its canonical
// form. Open addressing; each slot keeps the hash so that misses rarely
// touch the board and growing never hashes again. Starts small: most searches see a few
// hundred boards, and clearing a large table would cost more than them.
class BoardStore {
public:
    BoardStore() : slots_(256) {}

    // The index of `b`, adding it when new; `added` says which.
    std::uint32_t Find(const Board& b, bool& added) { return Find(b, b.Hash(), added); }
    // The same when the caller knows the board's hash.
    std::uint32_t Find(const Board& b, std::uint64_t h, bool& added) {
        if ((nodes_.size() + 1) * 2 > slots_.size()) Grow();
        std::size_t mask = slots_.size() - 1;
        std::size_t i = h & mask;
        for (; slots_[i].id != kNoNode; i = (i + 1) & mask) {
            if (slots_[i].hash == h && nodes_[slots_[i].id].board == b) {
                added = false;
                return slots_[i].id;
            }
        }
        auto id = static_cast<std::uint32_t>(nodes_.size());
        slots_[i] = {h, id};
        nodes_.push_back({b});
        added = true;
        return id;
    }

    Node& operator[](std::uint32_t id) { return nodes_[id]; }
    const Node& operator[](std::uint32_t id) const { return nodes_[id]; }
    std::size_t Size() const { return nodes_.size(); }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t id = kNoNode;
    };

    void Grow() {
        std::vector<Slot> bigger(slots_.size() * 2);
        std::size_t mask = bigger.size() - 1;
        for (const Slot& s : slots_) {
            if (s.id == kNoNode) continue;
            std::size_t i = s.hash & mask;
            while (bigger[i].id != kNoNode) i = (i + 1) & mask;
            bigger[i] = s;
        }
        slots_.swap(bigger);
    }

    std::vector<Slot> slots_;
    std::vector<Node> nodes_;
};

// What the move rule and the bound need of each bottle, read once per board.
struct Bottles {
    explicit Bottles(const Board& b) : count(b.Count()) {
        for (int i = 0; i < count; ++i) {
            BottleWord w = b.At(i);
            int n = Board::Size(w);
            word[i] = w;
            size[i] = static_cast<std::uint8_t>(n);
            top[i] = static_cast<std::uint8_t>(n == 0 ? 0 : (w >> (4 * (n - 1))) & 0xF);
            run[i] = static_cast<std::uint8_t>(n == 0 ? 0 : Board::BottomRun(w));
            if (n < BOTTLE_CAPACITY) roomFor[top[i]] |= 1u << i;
        }
    }

    int count;
    BottleWord word[MAX_BOTTLES];
    std::uint8_t size[MAX_BOTTLES];
    std::uint8_t top[MAX_BOTTLES];
    std::uint8_t run[MAX_BOTTLES];  // balls of the bottom colour at the bottom
    // Bottles with room, by the colour on top (0: empty ones), as bit sets:
    // a ball's targets are those of its colour and the empty bottles, and
    // walking the set from the low bit keeps the targets in board order.
    std::uint32_t roomFor[kMaxColor + 1] = {};
};

// The moves worth trying on a canonical board, in board order. Left out are
// the moves that cannot shorten a solution:
// - a ball from a bottle of one colour onto an empty bottle only splits a
//   finished-looking stack (each colour has four balls, so the stack can
//   already take every ball of its colour);
// - of several empty targets, or several equal bottles, only the first is
//   tried, since the results are the same board in another order.
// Moves out of a complete bottle are not moves at all, and a ball moved
// straight back needs no rule: the board it leads to is already stored.
template <typename Fn>
void ForEachMove(const Bottles& b, Fn&& fn) {
    for (int f = 0; f < b.count; ++f) {
        BottleWord fw = b.word[f];
        if (fw == 0 || b.run[f] == BOTTLE_CAPACITY) continue;
        if (f > 0 && b.word[f - 1] == fw) continue;  // sorted: equal words sit together
        std::uint32_t empties = b.run[f] == b.size[f] ? 0 : b.roomFor[0];
        std::uint32_t targets = (b.roomFor[b.top[f]] | empties) & ~(1u << f);
        for (; targets; targets &= targets - 1) {
            int t = __builtin_ctz(targets);
            if (t > 0 && b.word[t - 1] == b.word[t] && t - 1 != f) continue;
            fn(f, t);
        }
    }
}

// The same as canonical boards, with the move that makes each; without
// `prune` every legal move.
template <typename Fn>
void ForEachChild(const Board& b, bool prune, Fn&& fn) {
    auto visit = [&](int f, int t) { fn(b.CanonicalAfter({f, t}), Move{f, t}); };
    if (prune) {
        ForEachMove(Bottles(b), visit);
        return;
    }
    for (int f = 0; f < b.Count(); ++f)
        for (int t = 0; t < b.Count(); ++t)
            if (b.CanMove(f, t)) visit(f, t);
}

// The two multisets of bottle words that one move swaps: `out` leaves the
// board, `in` arrives. At most two words each (sorted), fewer when they
// cancel.
struct WordSwap {
    BottleWord out[2];
    BottleWord in[2];
    int count = 0;
};

// How the canonical board `to` differs from the canonical board `from`.
WordSwap Difference(const Board& from, const Board& to) {
    WordSwap d;
    int outs = 0, ins = 0;
    int i = 0, j = 0;
    const int n = from.Count();
    while ((i < n || j < n) && outs <= 2 && ins <= 2) {
        if (j >= n || (i < n && from.At(i) < to.At(j))) {
            if (outs < 2) d.out[outs] = from.At(i);
            ++outs, ++i;
        } else if (i >= n || to.At(j) < from.At(i)) {
            if (ins < 2) d.in[ins] = to.At(j);
            ++ins, ++j;
        } else {
            ++i, ++j;
        }
    }
    d.count = outs == ins && outs <= 2 ? outs : -1;  // -1: no single move does that
    return d;
}

// Sorts at most four words in place (std::sort here makes GCC 12 warn about
// indices its small-array path can never reach).
void SortWords(BottleWord* words, int n) {
    for (int i = 1; i < n; ++i) {
        const BottleWord v = words[i];
        int j = i;
        for (; j > 0 && words[j - 1] > v; --j) words[j] = words[j - 1];
        words[j] = v;
    }
}

// Whether moving `m` on `board` swaps exactly the words `d` names.
bool SwapsAs(const Board& board, Move m, const WordSwap& d) {
    if (d.count < 0 || d.count > 2) return false;  // no single move makes that difference
    // Sorted word lists of what leaves and arrives, both before cancelling:
    // the move takes {a, b} and gives {a', b'}; it matches when
    // out + {a', b'} and in + {a, b} are the same multiset.
    Board after = board;
    after.Apply(m);
    BottleWord lhs[4] = {after.At(m.from), after.At(m.to), 0, 0};
    BottleWord rhs[4] = {board.At(m.from), board.At(m.to), 0, 0};
    for (int k = 0; k < d.count; ++k) {
        lhs[2 + k] = d.out[k];
        rhs[2 + k] = d.in[k];
    }
    int len = 2 + d.count;
    SortWords(lhs, len);
    SortWords(rhs, len);
    return std::equal(lhs, lhs + len, rhs);
}

// Turns a chain of canonical boards back into moves on the real board by
// finding, at each step, the first move that yields the next board.
std::vector<Move> Replay(const Board& start, const std::vector<Board>& chain) {
    std::vector<Move> moves;
    Board cur = start;
    for (const Board& next : chain) {
        WordSwap d = Difference(cur.Canonical(), next);
        bool found = false;
        for (int f = 0; f < cur.Count() && !found && d.count >= 0; ++f)
            for (int t = 0; t < cur.Count() && !found; ++t) {
                if (!cur.CanMove(f, t) || !SwapsAs(cur, {f, t}, d)) continue;
                moves.push_back({f, t});
                cur.Apply({f, t});
                found = true;
            }
        if (!found) return {};  // cannot happen: every link came from a move
    }
    return moves;
}

// A board that is won already needs no search: an empty list, shortest.
bool WonAlready(const Board& root, SolveResult& result) {
    if (!root.IsSolved()) return false;
    result.status = SolveStatus::Solved;
    result.shortest = true;
    return true;
}

std::vector<Move> PathTo(const BoardStore& store, std::uint32_t id, const Board& start) {
    std::vector<Board> chain;
    for (std::uint32_t at = id; store[at].parent != kNoNode; at = store[at].parent)
        chain.push_back(store[at].board);
    std::reverse(chain.begin(), chain.end());
    return Replay(start, chain);
}

// Best-first search on f = g + weight * h, with h the board's lower bound.
// The bound never drops by more than one per move, so with weight 1 the
// first win found is a shortest one.
SolveResult BestFirst(const Board& start, double weight, std::size_t maxNodes) {
    SolveResult result;
    const int hScale = static_cast<int>(std::lround(weight * 4.0));
    BoardStore store;
    std::vector<std::vector<std::uint32_t>> open;
    auto push = [&](std::uint32_t id, int h) {
        std::size_t f = static_cast<std::size_t>(store[id].depth) * 4 + std::size_t(hScale) * h;
        if (f >= open.size()) open.resize(f + 1);
        open[f].push_back(id);
        return f;
    };

    bool added = false;
    Board root = start.Canonical();
    store.Find(root, added);
    if (WonAlready(root, result)) return result;
    std::size_t cursor = push(0, root.LowerBound());
    std::uint32_t goal = kNoNode;
    while (goal == kNoNode) {
        while (cursor < open.size() && open[cursor].empty()) ++cursor;
        if (cursor >= open.size()) break;
        std::uint32_t id = open[cursor].back();
        open[cursor].pop_back();
        if (store[id].expanded) continue;  // a stale entry: seen again at a lower f
        store[id].expanded = 1;
        ++result.nodes;
        if (store.Size() >= maxNodes) {
            result.status = SolveStatus::LimitReached;
            return result;
        }
        Board parentBoard = store[id].board;  // copied: the store may grow below
        std::uint16_t childDepth = static_cast<std::uint16_t>(store[id].depth + 1);
        ForEachChild(parentBoard, true, [&](const Board& child, Move) {
            if (goal != kNoNode) return;
            std::uint32_t cid = store.Find(child, added);
            Node& node = store[cid];
            if (!added && node.depth <= childDepth) return;
            node.depth = childDepth;
            node.parent = id;
            node.expanded = 0;
            if (child.IsSolved()) {
                goal = cid;
                return;
            }
            std::size_t f = push(cid, child.LowerBound());
            cursor = std::min(cursor, f);
        });
    }
    if (goal == kNoNode) {
        result.status = SolveStatus::Unsolvable;
        return result;
    }
    result.status = SolveStatus::Solved;
    result.moves = PathTo(store, goal, start);
    result.shortest = weight <= 1.0;
    return result;
}

// Boards one dive has seen, by their hash alone: the sum over the bottles
// (Board::Hash), so bottle order does not matter and no board is sorted or
// stored. The table stays with its thread from one dive to the next; each
// dive empties just the slots it filled, so a large table costs a short
// dive nothing, and every dive starts on one big enough for all but the
// longest: growing, and the probing of a table half full, cost more than
// the cache misses of a sparse one. Two boards
// of one dive sharing all 64 bits (odds near n^2 / 2^64) would make the
// second look seen; every list found is replayed anyway.
class SeenBoards {
public:
    void Start() {
        for (std::uint32_t i : filled_) slots_[i] = 0;
        filled_.clear();
        mask_ = kFirstSize - 1;
        if (slots_.size() < kFirstSize) slots_.resize(kFirstSize);
    }
    // False when the board was seen already in this dive.
    bool Add(std::uint64_t hash) {
        if ((filled_.size() + 1) * 2 > mask_ + 1) Grow();
        hash += hash == 0;  // 0 marks a free slot
        std::size_t i = hash & mask_;
        // The table is at most half full, so the first slot mostly tells:
        // one branch that cannot be foreseen, not two.
        while (slots_[i] != 0 && slots_[i] != hash) i = (i + 1) & mask_;
        if (slots_[i] == hash) return false;
        slots_[i] = hash;
        filled_.push_back(static_cast<std::uint32_t>(i));
        return true;
    }
    std::size_t Size() const { return filled_.size(); }

private:
    static constexpr std::size_t kFirstSize = 32768;  // 256 KB
    // Twice the slots in use: what this dive has moves over to them. Kept
    // out of line, so that Add stays small enough to inline.
    [[gnu::noinline]] void Grow() {
        moving_.clear();
        for (std::uint32_t i : filled_) {
            moving_.push_back(slots_[i]);
            slots_[i] = 0;
        }
        filled_.clear();
        mask_ = mask_ * 2 + 1;
        if (slots_.size() <= mask_) slots_.resize(mask_ + 1);
        for (std::uint64_t hash : moving_) {
            std::size_t i = hash & mask_;
            while (slots_[i] != 0) i = (i + 1) & mask_;
            slots_[i] = hash;
            filled_.push_back(static_cast<std::uint32_t>(i));
        }
    }

    std::vector<std::uint64_t> slots_;   // a board's hash, 0 when free
    std::vector<std::uint32_t> filled_;  // the slots this dive filled
    std::vector<std::uint64_t> moving_;
    std::size_t mask_ = 0;
};

// All ones when `yes`, else zero: for choosing without a branch, since in
// the dive which way a test goes is as good as random.
inline std::uint32_t AllIf(bool yes) {
    return 0u - static_cast<std::uint32_t>(yes);
}

// A board as the dive keeps it: the bottle words in the level's order and,
// kept up to date move by move, what the move rule and the lower bound need
// of each bottle and each colour. A move changes two bottles, so the board
// after it is this one copied with two bottles redone, never read afresh;
// it is kept within 256 bytes, which copy as sixteen vector moves.
struct DiveBoard {
    std::uint64_t hash;
    int bound;  // Board::LowerBound; 0 exactly when the board is won
    // Bit sets of bottles; walking one from the low bit keeps the level's
    // bottle order.
    std::uint32_t open;   // neither empty nor full: a target for their top colour
    std::uint32_t mixed;  // the top ball rests on another colour
    // By the colour on top, the bottles a ball may leave (not complete);
    // 0: the empty bottles.
    std::uint32_t showing[kMaxColor + 1];
    BottleWord word[MAX_BOTTLES];
    std::uint8_t size[MAX_BOTTLES];
    std::uint8_t top[MAX_BOTTLES];      // 0 for an empty bottle
    std::uint8_t run[MAX_BOTTLES];      // balls of the bottom colour at the bottom
    std::uint16_t runs[kMaxColor + 1];  // bottom runs by length, a nibble each, by colour

    // Runs of one colour are counted in a word, a nibble per run length (1
    // in the low nibble, none for 0): the highest non-zero nibble is the
    // longest run.
    static unsigned One(int run) {
        static constexpr std::uint16_t kOne[] = {0, 0x1, 0x10, 0x100, 0x1000};
        return kOne[run];
    }
    // What a run of `run` balls one shorter, or one longer, adds to the
    // word (in 16 bits, where the sums wrap).
    static unsigned Shorter(int run) {
        static constexpr std::uint16_t kShorter[] = {0, 0xFFFF, 0xFFF1, 0xFF10, 0xF100};
        return kShorter[run];
    }
    static unsigned Longer(int run) {
        static constexpr std::uint16_t kLonger[] = {0x1, 0xF, 0xF0, 0xF00, 0};
        return kLonger[run];
    }
    // Looked up: a colour's four balls make at most 0x1000 (one run of
    // four), and the dozen words they can make sit in a dozen cache lines.
    static int Longest(unsigned runs) {
        static constexpr auto kLongest = [] {
            std::array<std::uint8_t, 0x2000> longest{};
            for (unsigned r = 0; r < longest.size(); ++r)
                longest[r] = static_cast<std::uint8_t>(r == 0 ? 0 : (std::bit_width(r) + 3) / 4);
            return longest;
        }();
        return kLongest[runs & 0x1FFF];
    }
    // Balls in a bottle: its non-zero nibbles, as they fill from the bottom.
    static int Balls(unsigned w) {
        const unsigned any = (w | w >> 1 | w >> 2 | w >> 3) & 0x1111u;
        return static_cast<int>((any * 0x1111u) >> 12 & 0xF);
    }

    explicit DiveBoard(const Board& b) {
        std::memset(this, 0, sizeof *this);
        hash = b.Hash();
        for (int i = 0; i < b.Count(); ++i) {
            Put(i, b.At(i));
            bound += size[i];
        }
        for (int c = 1; c <= kMaxColor; ++c) bound -= Longest(runs[c]);
    }

    // The bound after the top ball of bottle `f` lands on `t`. The bound is
    // the balls less, for each colour, its longest bottom run (every ball
    // above a bottom run, and every bottom run but its colour's longest,
    // must move), so only the runs of the ball's colour matter: the run
    // it leaves shortens unless it rested on another colour, and the one
    // it lands on lengthens unless it lands on another colour (an empty
    // bottle starts one).
    int BoundAfter(int f, int t) const {
        const unsigned r = runs[top[f]];
        const unsigned after =
            static_cast<std::uint16_t>(r + (Shorter(run[f]) & ~AllIf(mixed >> f & 1)) +
                                       (Longer(run[t]) & ~AllIf(mixed >> t & 1)));
        return bound + Longest(r) - Longest(after);
    }

    // The words of bottles `f` and `t` after the move, and the hash after it.
    BottleWord Lifted(int f) const {
        return static_cast<BottleWord>(word[f] & ~(0xF << (4 * (size[f] - 1))));
    }
    BottleWord Dropped(int f, int t) const {
        return static_cast<BottleWord>(word[t] | (top[f] << (4 * size[t])));
    }
    // Worked out rather than looked up: a table of every word's hash is
    // half a megabyte, and its lines kept missing the cache.
    std::uint64_t HashAfter(int f, int t) const {
        return hash - Board::WordHash(word[f]) - Board::WordHash(word[t]) +
               Board::WordHash(Lifted(f)) + Board::WordHash(Dropped(f, t));
    }

    // Plays the move whose bound BoundAfter gave and hash HashAfter.
    void Play(int f, int t, int boundAfter, std::uint64_t hashAfter) {
        const int c = top[f];
        const std::uint32_t fBit = 1u << f, tBit = 1u << t;
        const std::uint32_t fRun = ~AllIf(mixed & fBit), tRun = ~AllIf(mixed & tBit);
        const BottleWord lifted = Lifted(f), dropped = Dropped(f, t);
        // The ball leaves f, which shows what lay beneath it; a one-colour
        // stack's run shortens with it.
        const int fn = size[f] - 1;
        runs[c] = static_cast<std::uint16_t>(runs[c] + (Shorter(run[f]) & fRun));
        run[f] = static_cast<std::uint8_t>((unsigned(fn) & fRun) | (run[f] & ~fRun));
        word[f] = lifted;
        size[f] = static_cast<std::uint8_t>(fn);
        const int under = static_cast<int>((unsigned{lifted} << 4) >> (4 * fn) & 0xF);
        top[f] = static_cast<std::uint8_t>(under);
        showing[c] &= ~fBit;
        showing[under] |= fBit;  // never complete: it just lost a ball
        open = (open & ~fBit) | (fBit & AllIf(fn != 0));
        mixed = (mixed & ~fBit) | (fBit & AllIf(fn > run[f]));
        // It lands on t, which shows it; a one-colour stack lengthens (an
        // empty bottle starts one), a mixed bottle stays mixed.
        const int tn = size[t] + 1;
        runs[c] = static_cast<std::uint16_t>(runs[c] + (Longer(run[t]) & tRun));
        run[t] = static_cast<std::uint8_t>((unsigned(tn) & tRun) | (run[t] & ~tRun));
        word[t] = dropped;
        size[t] = static_cast<std::uint8_t>(tn);
        showing[top[t]] &= ~tBit;
        top[t] = static_cast<std::uint8_t>(c);
        showing[c] |= tBit & AllIf(run[t] != BOTTLE_CAPACITY);
        open = (open & ~tBit) | (tBit & AllIf(tn != BOTTLE_CAPACITY));
        hash = hashAfter;
        bound = boundAfter;
    }

    // Bottle `i`, empty so far, enters the sets and its bottom run the
    // counts (an empty one counts for nothing: One(0) is 0).
    void Put(int i, BottleWord w) {
        const int n = Balls(w);
        const int c = w & 0xF;
        // The first ball unlike the bottom one ends the run (at most the
        // balls there are: an empty bottle has none).
        const unsigned differ = w ^ (c * 0x1111u);
        const int r = std::min(__builtin_ctz(differ | 0x10000u) / 4, n);
        const int up = static_cast<int>((unsigned{w} << 4) >> (4 * n) & 0xF);
        const std::uint32_t bit = 1u << i;
        word[i] = w;
        size[i] = static_cast<std::uint8_t>(n);
        top[i] = static_cast<std::uint8_t>(up);
        run[i] = static_cast<std::uint8_t>(r);
        showing[up] |= bit & AllIf(r != BOTTLE_CAPACITY);
        open |= bit & AllIf(unsigned(n - 1) < unsigned(BOTTLE_CAPACITY - 1));
        mixed |= bit & AllIf(n > r);
        runs[c] = static_cast<std::uint16_t>(runs[c] + One(r));
    }
};

// Depth first for any win: from each board the moves are tried in the
// order of the bound they lead to, lowest first, so the dive mostly heads
// straight for a win and backs up only out of dead ends. Lists come out a
// little longer than the best-first ones, in a fraction of the boards.
// Left out: moving a ball of a one-colour bottle onto an empty one (it only
// splits the stack), all but the first of several empty targets, and the
// move straight back.
SolveResult Dive(const Board& start, std::size_t maxNodes) {
    SolveResult result;
    if (WonAlready(start, result)) return result;
    // A move to try, as one number that orders the moves, lowest first: the
    // bound it leads to, then the two bottles' words (so that a level's
    // solution does not hang on its bottle order), then their places.
    using Choice = std::uint64_t;
    auto choice = [](int bound, BottleWord fromWord, BottleWord toWord, int f, int t) {
        return Choice(bound) << 48 | Choice(fromWord) << 32 | Choice(toWord) << 16 |
               Choice(f) << 8 | Choice(t);
    };
    // Lists of up to this many moves are searched for their best as a
    // whole, padded, without a branch per move.
    constexpr int kShortList = 8;
    // At most this many moves from one board, and room for the padding.
    constexpr std::size_t kMostMoves = std::size_t{MAX_BOTTLES} * (MAX_BOTTLES - 1) + kShortList;
    struct Frame {
        DiveBoard board;
        std::uint32_t begin;  // this board's untried moves in `choices`
        std::uint32_t end;
        std::uint8_t from, to;  // the move that left this board, while a child is on the path
        std::uint8_t picked;    // a move was taken already: the best is no longer last
    };
    static_assert(sizeof(Frame) <= 256, "a frame copies as sixteen vector moves");
    thread_local SeenBoards seen;
    // The untried moves of every board on the path, sized ahead so that
    // listing a board's moves never grows it.
    thread_local std::vector<Choice> choices;
    thread_local std::vector<Frame> path;
    seen.Start();
    path.clear();
    // Lists the moves of the board on top of the path, but the one straight
    // back (a ball from `backTo` onto `backFrom`).
    auto expand = [&](std::uint32_t first, int backFrom, int backTo) {
        Frame& frame = path.back();
        const DiveBoard& b = frame.board;
        if (choices.size() < first + kMostMoves) choices.resize(2 * (first + kMostMoves));
        // The sources for each target first: onto a bottle showing the
        // ball's colour, from any other showing it; onto the first empty
        // bottle, from a bottle where the ball sits on another colour.
        struct Targets {
            std::uint32_t from;
            int to;
        } targets[MAX_BOTTLES + 2];
        int n = 0;
        const std::uint32_t back = backTo >= 0 ? 1u << backTo : 0u;
        const std::uint32_t backTarget = backFrom >= 0 ? 1u << backFrom : 0u;
        auto onto = [&](int t, std::uint32_t from) {
            targets[n] = {from, t};
            n += from != 0;
        };
        for (std::uint32_t to = b.open & ~backTarget; to; to &= to - 1) {
            const int t = __builtin_ctz(to);
            onto(t, b.showing[b.top[t]] & ~(1u << t));
        }
        if (b.open & backTarget) onto(backFrom, b.showing[b.top[backFrom]] & ~backTarget & ~back);
        if (b.showing[0] != 0) {
            const int t = __builtin_ctz(b.showing[0]);
            targets[n] = {b.mixed & ~(back & AllIf(t == backFrom)), t};
            n += targets[n].from != 0;
        }
        targets[n] = {0, 0};
        // Then every pair in one loop, one turn per move.
        // The best goes last, where the first pick takes it without a search.
        Choice* const begin = choices.data() + first;
        Choice* end = begin;
        Choice best = ~Choice{0};
        std::ptrdiff_t at = 0;
        for (int k = 0; k < n;) {
            std::uint32_t& from = targets[k].from;
            const int t = targets[k].to;
            const int f = __builtin_ctz(from);
            const Choice c = choice(b.BoundAfter(f, t), b.word[f], b.word[t], f, t);
            const bool better = c < best;
            best = better ? c : best;
            at = better ? end - begin : at;
            *end++ = c;
            from &= from - 1;
            k += from == 0;
        }
        if (end != begin) std::swap(begin[at], end[-1]);
        frame.begin = first;
        frame.end = static_cast<std::uint32_t>(first + (end - begin));
        frame.picked = 0;
        ++result.nodes;
    };
    path.push_back({DiveBoard(start), 0, 0, 0, 0, 0});
    seen.Add(path.back().board.hash);
    expand(0, -1, -1);
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.end == top.begin) {
            path.pop_back();
            continue;
        }
        // The best untried move, taken out of the list: most boards have a
        // handful, and most get only one or two tried.
        Choice* const begin = choices.data() + top.begin;
        Choice* const last = choices.data() + --top.end;
        Choice c = *last;
        std::ptrdiff_t at = last - begin;
        if (!top.picked) {
            top.picked = 1;
        } else if (at < kShortList) {
            for (int k = 0; k < kShortList; ++k) last[1 + k] = ~Choice{0};
            for (int k = 0; k < kShortList; ++k) {
                const bool better = begin[k] < c;
                c = better ? begin[k] : c;
                at = better ? k : at;
            }
        } else {
            for (std::ptrdiff_t k = 0; k < last - begin; ++k) {
                const bool better = begin[k] < c;
                c = better ? begin[k] : c;
                at = better ? k : at;
            }
        }
        begin[at] = *last;
        const int f = static_cast<int>(c >> 8 & 0xFF);
        const int t = static_cast<int>(c & 0xFF);
        const int bound = static_cast<int>(c >> 48);
        const std::uint64_t hash = top.board.HashAfter(f, t);
        if (!seen.Add(hash)) continue;
        top.from = static_cast<std::uint8_t>(f);
        top.to = static_cast<std::uint8_t>(t);
        if (bound == 0) {
            result.status = SolveStatus::Solved;
            for (const Frame& frame : path) result.moves.push_back({frame.from, frame.to});
            return result;
        }
        if (seen.Size() >= maxNodes) {
            result.status = SolveStatus::LimitReached;
            return result;
        }
        const std::uint32_t first = top.end;
        path.push_back(top);  // the child, made in place from its parent
        path.back().board.Play(f, t, bound, hash);
        expand(first, f, t);
    }
    result.status = SolveStatus::Unsolvable;
    return result;
}

}  // namespace

std::string CheckColorCounts(const Board& board) {
    int counts[kMaxColor + 1] = {};
    for (int i = 0; i < board.Count(); ++i) {
        BottleWord w = board.At(i);
        for (int h = 0; h < Board::Size(w); ++h) ++counts[(w >> (4 * h)) & 0xF];
    }
    std::string error;
    for (int c = 1; c <= kMaxColor; ++c)
        if (counts[c] != 0 && counts[c] != BOTTLE_CAPACITY) {
            if (!error.empty()) error += "; ";
            error += "colour " + std::to_string(c) + " occurs " + std::to_string(counts[c]) +
                     " times, not " + std::to_string(BOTTLE_CAPACITY);
        }
    return error;
}

bool CheckSolution(Board board, const std::vector<Move>& moves) {
    for (Move m : moves) {
        if (m.from < 0 || m.to < 0 || m.from >= board.Count() || m.to >= board.Count())
            return false;
        if (!board.CanMove(m.from, m.to)) return false;
        board.Apply(m);
    }
    return board.IsSolved();
}

SolveResult SolveBoard(const Board& board, const SolveOptions& options) {
    std::string bad = CheckColorCounts(board);
    if (!bad.empty()) {
        SolveResult r;
        r.status = SolveStatus::Invalid;
        r.error = bad;
        return r;
    }
    if (options.anyLength && !options.proveShortest) return Dive(board, options.maxNodes);
    double weight = std::max(1.0, options.weight);
    SolveResult result = BestFirst(board, weight, options.maxNodes);
    if (result.Solved() && result.Length() == board.LowerBound()) result.shortest = true;
    if (options.proveShortest && !result.shortest && result.status != SolveStatus::Unsolvable) {
        SolveResult exact = BestFirst(board, 1.0, options.maxNodes);
        exact.nodes += result.nodes;
        // Keep the quick list when the exact search runs out of budget.
        if (exact.Solved() || exact.status == SolveStatus::Unsolvable || !result.Solved())
            result = std::move(exact);
        else
            result.nodes = exact.nodes;
    }
    return result;
}

SolveResult SolveLevel(const std::vector<std::vector<int>>& bottles, int emptyBottles,
                       const SolveOptions& options) {
    Board board;
    SolveResult r;
    if (!Board::FromLists(bottles, emptyBottles, board, &r.error)) {
        r.status = SolveStatus::Invalid;
        return r;
    }
    return SolveBoard(board, options);
}

SolveResult SolveBreadthFirst(const Board& start, std::size_t maxNodes) {
    SolveResult result;
    Board root = start.Canonical();
    if (WonAlready(root, result)) return result;
    BoardStore store;
    bool added = false;
    store.Find(root, added);
    std::deque<std::uint32_t> queue{0};
    while (!queue.empty()) {
        std::uint32_t id = queue.front();
        queue.pop_front();
        ++result.nodes;
        if (store.Size() >= maxNodes) {
            result.status = SolveStatus::LimitReached;
            return result;
        }
        Board parentBoard = store[id].board;
        std::uint32_t goal = kNoNode;
        ForEachChild(parentBoard, false, [&](const Board& child, Move) {
            if (goal != kNoNode) return;
            std::uint32_t cid = store.Find(child, added);
            if (!added) return;
            store[cid].parent = id;
            if (child.IsSolved())
                goal = cid;
            else
                queue.push_back(cid);
        });
        if (goal != kNoNode) {
            result.status = SolveStatus::Solved;
            result.moves = PathTo(store, goal, start);
            result.shortest = true;
            return result;
        }
    }
    result.status = SolveStatus::Unsolvable;
    return result;
}

}  // namespace game::solver
