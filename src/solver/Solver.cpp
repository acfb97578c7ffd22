#include "solver/Solver.h"

#include <algorithm>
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
// stored. The table stays with its thread from one dive to the next and is
// never cleared: a slot counts only when it carries the current dive's
// stamp. Two boards of one dive sharing all 64 bits (odds near n^2 / 2^64)
// would make the second look seen; every list found is replayed anyway.
class SeenBoards {
public:
    void Start() {
        NextStamp();
        mask_ = kFirstSize - 1;
        if (slots_.size() < kFirstSize) slots_.resize(kFirstSize);
        count_ = 0;
    }
    // False when the board was seen already in this dive.
    bool Add(std::uint64_t hash) {
        if ((count_ + 1) * 2 > mask_ + 1) Grow();
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.stamp != stamp_) {
                slot = {hash, stamp_};
                ++count_;
                return true;
            }
            if (slot.hash == hash) return false;
        }
    }
    std::size_t Size() const { return count_; }

private:
    // Each dive starts on the first slots only, so a short one stays within
    // a few cache lines even after a long one made the table large.
    static constexpr std::size_t kFirstSize = 4096;
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t stamp = 0;
    };
    void NextStamp() {
        if (++stamp_ == 0) {  // wrapped round: old stamps would come back to life
            std::fill(slots_.begin(), slots_.end(), Slot{});
            stamp_ = 1;
        }
    }
    // Twice the slots in use: what this dive has is put back under a new
    // stamp, which empties every other slot at once.
    void Grow() {
        moving_.clear();
        for (std::size_t i = 0; i <= mask_; ++i)
            if (slots_[i].stamp == stamp_) moving_.push_back(slots_[i].hash);
        mask_ = mask_ * 2 + 1;
        if (slots_.size() <= mask_) slots_.resize(mask_ + 1);
        NextStamp();
        for (std::uint64_t hash : moving_) {
            std::size_t i = hash & mask_;
            while (slots_[i].stamp == stamp_) i = (i + 1) & mask_;
            slots_[i] = {hash, stamp_};
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::uint64_t> moving_;
    std::size_t mask_ = 0;
    std::uint32_t stamp_ = 0;
    std::size_t count_ = 0;
};

// A board as the dive keeps it: the bottle words in the level's order and,
// kept up to date move by move, what the move rule and the lower bound need
// of each bottle and each colour. A move changes two bottles, so the board
// after it is this one copied with two bottles redone, never read afresh.
struct DiveBoard {
    BottleWord word[MAX_BOTTLES];
    std::uint8_t size[MAX_BOTTLES];
    std::uint8_t top[MAX_BOTTLES];      // 0 for an empty bottle
    std::uint8_t run[MAX_BOTTLES];      // balls of the bottom colour at the bottom
    std::uint8_t sum[kMaxColor + 1];    // balls in bottom runs, by colour
    std::uint16_t runs[kMaxColor + 1];  // bottom runs by length, a nibble each, by colour
    // Bottles with room, by the colour on top (0: the empty ones), as bit
    // sets: walking one from the low bit keeps the level's bottle order.
    std::uint32_t room[kMaxColor + 1];
    std::uint32_t sources;  // bottles a ball may leave: not empty, not complete
    std::uint64_t hash;
    int count;
    int bound;  // Board::LowerBound; 0 exactly when the board is won

    // Runs of one colour are counted in a word, a nibble per run length (1
    // in the low nibble): the highest non-zero nibble is the longest run.
    static unsigned One(int run) { return (1u << (4 * run)) >> 4; }
    static int Longest(unsigned runs) { return Board::Size(static_cast<BottleWord>(runs)); }

    explicit DiveBoard(const Board& b) {
        std::memset(this, 0, sizeof *this);
        count = b.Count();
        hash = b.Hash();
        std::uint32_t colours = 0;
        for (int i = 0; i < count; ++i) {
            BottleWord w = b.At(i);
            word[i] = w;
            int n = Board::Size(w);
            size[i] = static_cast<std::uint8_t>(n);
            if (n < BOTTLE_CAPACITY) room[Board::Top(w)] |= 1u << i;
            if (n == 0) continue;
            top[i] = static_cast<std::uint8_t>(Board::Top(w));
            run[i] = static_cast<std::uint8_t>(Board::BottomRun(w));
            if (run[i] != BOTTLE_CAPACITY) sources |= 1u << i;
            int c = w & 0xF;
            bound += n - run[i];
            sum[c] = static_cast<std::uint8_t>(sum[c] + run[i]);
            runs[c] = static_cast<std::uint16_t>(runs[c] + One(run[i]));
            colours |= 1u << c;
        }
        for (; colours; colours &= colours - 1) {
            int c = __builtin_ctz(colours);
            bound += sum[c] - Longest(runs[c]);
        }
    }

    // The bound after the top ball of bottle `f` lands on `t`.
    int BoundAfter(int f, int t) const {
        int c = top[f];
        unsigned r = runs[c];
        int s = sum[c];
        int b = bound - (s - Longest(r));
        if (size[f] > run[f]) {
            --b;  // the ball sat on another colour
        } else {  // the top of a one-colour stack: its run shortens
            r = r - One(run[f]) + One(run[f] - 1);
            --s;
        }
        if (size[t] == 0) {
            r += One(1);
            ++s;
        } else if (size[t] == run[t]) {  // onto a one-colour stack of its colour
            r = r - One(run[t]) + One(run[t] + 1);
            ++s;
        } else {
            ++b;  // lands above another colour
        }
        return b + s - Longest(r);
    }

    // The words of bottles `f` and `t` after the move, and the hash after it.
    BottleWord Lifted(int f) const {
        return static_cast<BottleWord>(word[f] & ~(0xF << (4 * (size[f] - 1))));
    }
    BottleWord Dropped(int f, int t) const {
        return static_cast<BottleWord>(word[t] | (top[f] << (4 * size[t])));
    }
    // `wordHash` holds Board::WordHash of every word.
    std::uint64_t HashAfter(int f, int t, const std::uint64_t* wordHash) const {
        return hash - wordHash[word[f]] - wordHash[word[t]] + wordHash[Lifted(f)] +
               wordHash[Dropped(f, t)];
    }

    // Plays the move whose bound BoundAfter gave and hash HashAfter.
    void Play(int f, int t, int boundAfter, std::uint64_t hashAfter) {
        const int c = top[f];
        const BottleWord fw = word[f], tw = word[t];
        // The ball leaves f.
        const int fn = size[f] - 1;
        room[c] &= ~(1u << f);
        if (run[f] > fn) {  // it was part of the bottom run
            runs[c] = static_cast<std::uint16_t>(runs[c] - One(run[f]) + One(fn));
            --sum[c];
            run[f] = static_cast<std::uint8_t>(fn);
        }
        const BottleWord lifted = static_cast<BottleWord>(fw & ~(0xF << (4 * fn)));
        word[f] = lifted;
        size[f] = static_cast<std::uint8_t>(fn);
        top[f] = static_cast<std::uint8_t>(fn == 0 ? 0 : (lifted >> (4 * (fn - 1))) & 0xF);
        room[top[f]] |= 1u << f;
        if (fn == 0) sources &= ~(1u << f);
        // It lands on t.
        const int tn = size[t];
        room[top[t]] &= ~(1u << t);
        if (run[t] == tn) {  // empty, or a one-colour stack of its colour
            runs[c] = static_cast<std::uint16_t>(runs[c] - One(run[t]) + One(tn + 1));
            ++sum[c];
            run[t] = static_cast<std::uint8_t>(tn + 1);
        }
        const BottleWord dropped = static_cast<BottleWord>(tw | (c << (4 * tn)));
        word[t] = dropped;
        size[t] = static_cast<std::uint8_t>(tn + 1);
        top[t] = static_cast<std::uint8_t>(c);
        if (tn + 1 < BOTTLE_CAPACITY) room[c] |= 1u << t;
        if (run[t] == BOTTLE_CAPACITY) {
            sources &= ~(1u << t);
        } else {
            sources |= 1u << t;
        }
        hash = hashAfter;
        bound = boundAfter;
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
    struct Choice {
        std::uint64_t order;  // the bound, then the two bottles' words: lowest tried first
        std::uint8_t bound, from, to;
    };
    struct Frame {
        DiveBoard board;
        std::uint32_t begin;  // this board's moves in `choices`
        std::uint32_t next;   // one past the next to try: they are taken from the end
        Move taken;           // the move that left this board, while a child is on the path
    };
    thread_local SeenBoards seen;
    thread_local std::vector<Choice> choices;  // the untried moves of every board on the path
    thread_local std::vector<Frame> path;
    static const std::vector<std::uint64_t> wordHashes = [] {
        std::vector<std::uint64_t> table(std::size_t{1} << 16);
        for (std::size_t w = 0; w < table.size(); ++w)
            table[w] = Board::WordHash(static_cast<BottleWord>(w));
        return table;
    }();
    const std::uint64_t* wordHash = wordHashes.data();
    seen.Start();
    choices.clear();
    path.clear();
    // Lists the moves of the board on top of the path.
    auto expand = [&](int backFrom, int backTo) {
        Frame& frame = path.back();
        const DiveBoard& b = frame.board;
        auto begin = static_cast<std::uint32_t>(choices.size());
        const std::uint32_t firstEmpty = b.room[0] & (0u - b.room[0]);
        const std::uint32_t back = backFrom >= 0 ? 1u << backFrom : 0u;
        for (std::uint32_t from = b.sources; from; from &= from - 1) {
            const int f = __builtin_ctz(from);
            std::uint32_t targets = b.room[b.top[f]] & ~(1u << f);
            targets |= b.run[f] != b.size[f] ? firstEmpty : 0u;
            targets &= f == backTo ? ~back : ~0u;  // not straight back
            for (; targets; targets &= targets - 1) {
                const int t = __builtin_ctz(targets);
                const int bound = b.BoundAfter(f, t);
                Choice c{std::uint64_t(bound) << 32 | std::uint32_t(b.word[f]) << 16 | b.word[t],
                         static_cast<std::uint8_t>(bound), static_cast<std::uint8_t>(f),
                         static_cast<std::uint8_t>(t)};
                // Insertion sort, the best last. Among equal bounds the order
                // of the bottles' contents decides, not where they stand, so
                // a level's solution does not hang on its bottle order.
                std::size_t k = choices.size();
                choices.push_back(c);
                while (k > begin && choices[k - 1].order <= c.order) {
                    choices[k] = choices[k - 1];
                    --k;
                }
                choices[k] = c;
            }
        }
        frame.begin = begin;
        frame.next = static_cast<std::uint32_t>(choices.size());
        ++result.nodes;
    };
    path.push_back({DiveBoard(start), 0, 0, {}});
    seen.Add(path.back().board.hash);
    expand(-1, -1);
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next == top.begin) {
            choices.resize(top.begin);
            path.pop_back();
            continue;
        }
        const Choice c = choices[--top.next];
        const std::uint64_t hash = top.board.HashAfter(c.from, c.to, wordHash);
        if (!seen.Add(hash)) continue;
        top.taken = {c.from, c.to};
        if (c.bound == 0) {
            result.status = SolveStatus::Solved;
            for (const Frame& frame : path) result.moves.push_back(frame.taken);
            return result;
        }
        if (seen.Size() >= maxNodes) {
            result.status = SolveStatus::LimitReached;
            return result;
        }
        path.push_back(top);  // the child, made in place from its parent
        path.back().board.Play(c.from, c.to, c.bound, hash);
        expand(c.from, c.to);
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
