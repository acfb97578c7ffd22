#include "solver/Solver.h"

#include <algorithm>
#include <cmath>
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

// Moves on the real board from the moves a dive took on canonical boards:
// a canonical move names two bottle words, and any bottles holding them
// give the same next board.
template <typename Path>
std::vector<Move> RealMoves(const Board& start, const Path& path) {
    std::vector<Move> moves;
    Board cur = start;
    for (const auto& frame : path) {
        BottleWord fw = frame.board.At(frame.taken.from);
        BottleWord tw = frame.board.At(frame.taken.to);
        int f = 0;
        while (cur.At(f) != fw) ++f;
        int t = 0;
        while (t == f || cur.At(t) != tw) ++t;
        moves.push_back({f, t});
        cur.Apply({f, t});
    }
    return moves;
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

// The lower bound of a board split by colour, so that the bound after any
// move follows from the two bottles it touches without building the board.
class BoundParts {
public:
    explicit BoundParts(const Bottles& b) : b_(b) {
        std::uint32_t colours = 0;
        for (int i = 0; i < b.count; ++i) {
            if (b.word[i] == 0) continue;
            bound_ += b.size[i] - b.run[i];
            int c = b.word[i] & 0xF;
            sum_[c] = static_cast<std::uint8_t>(sum_[c] + b.run[i]);
            runs_[c] = static_cast<std::uint16_t>(runs_[c] + One(b.run[i]));
            colours |= 1u << c;
        }
        for (; colours; colours &= colours - 1) {
            int c = __builtin_ctz(colours);
            bound_ += sum_[c] - Board::Size(runs_[c]);
        }
    }

    // The bound after the move of the top ball of bottle `f` onto `t`.
    int After(int f, int t) const {
        int c = b_.top[f];
        unsigned runs = runs_[c];
        int sum = sum_[c];
        int bound = bound_ - (sum - Board::Size(static_cast<BottleWord>(runs)));
        if (b_.size[f] > b_.run[f]) {
            --bound;  // the ball sat on another colour
        } else {      // the top of a one-colour stack: its run shortens
            runs = runs - One(b_.run[f]) + One(b_.run[f] - 1);
            --sum;
        }
        if (b_.size[t] == 0) {
            runs += One(1);
            ++sum;
        } else if (b_.size[t] == b_.run[t]) {  // onto a one-colour stack of its colour
            runs = runs - One(b_.run[t]) + One(b_.run[t] + 1);
            ++sum;
        } else {
            ++bound;  // lands above another colour
        }
        return bound + sum - Board::Size(static_cast<BottleWord>(runs));
    }

private:
    // Runs of one colour are counted in a word, a nibble per run length
    // (1 in the low nibble): the highest non-zero nibble is the longest run.
    static unsigned One(int run) { return (1u << (4 * run)) >> 4; }

    const Bottles& b_;
    int bound_ = 0;
    std::uint8_t sum_[kMaxColor + 1] = {};    // balls in bottom runs, by colour
    std::uint16_t runs_[kMaxColor + 1] = {};  // bottom runs by length, by colour
};

// Depth first for any win: from each board the moves are tried in the
// order of the bound they lead to, lowest first, so the dive mostly heads
// straight for a win and backs up only out of dead ends. Lists come out a
// little longer than the best-first ones, in a fraction of the boards.
SolveResult Dive(const Board& start, std::size_t maxNodes) {
    SolveResult result;
    Board root = start.Canonical();
    if (WonAlready(root, result)) return result;
    struct Choice {
        std::uint16_t score;
        std::uint8_t from, to;
    };
    struct Frame {
        Board board;
        std::uint64_t hash;
        std::uint32_t begin;  // this board's moves in `choices`
        std::uint32_t next;   // one past the next to try: they are taken from the end
        Move taken;           // the move that left this board, while a child is on the path
    };
    BoardStore store;
    bool added = false;
    std::vector<Choice> choices;  // the untried moves of every board on the path
    std::vector<Frame> path;
    // `back` is the move that undoes the one that led here, as the two words
    // it would leave: it only leads back to the board before.
    auto expand = [&](const Board& board, std::uint64_t hash, BottleWord backFrom,
                      BottleWord backTo) {
        auto begin = static_cast<std::uint32_t>(choices.size());
        Bottles b(board);
        BoundParts parts(b);
        ForEachMove(b, [&](int f, int t) {
            if (b.word[f] == backFrom && b.word[t] == backTo) return;
            Choice c{static_cast<std::uint16_t>(parts.After(f, t)), static_cast<std::uint8_t>(f),
                     static_cast<std::uint8_t>(t)};
            // Insertion sort, the best last; among equals the first found
            // stays last, so ties are tried in board order.
            std::size_t k = choices.size();
            choices.push_back(c);
            while (k > begin && choices[k - 1].score <= c.score) {
                choices[k] = choices[k - 1];
                --k;
            }
            choices[k] = c;
        });
        path.push_back({board, hash, begin, static_cast<std::uint32_t>(choices.size()), {}});
        ++result.nodes;
    };
    std::uint64_t rootHash = root.Hash();
    store.Find(root, rootHash, added);
    expand(root, rootHash, 0, 0);
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next == top.begin) {
            choices.resize(top.begin);
            path.pop_back();
            continue;
        }
        Choice c = choices[--top.next];
        top.taken = {c.from, c.to};
        BottleWord f = top.board.At(c.from), t = top.board.At(c.to);
        BottleWord lifted = Board::Lifted(f), dropped = Board::Dropped(t, f);
        std::uint64_t hash = top.hash - Board::WordHash(f) - Board::WordHash(t) +
                             Board::WordHash(lifted) + Board::WordHash(dropped);
        Board child = top.board.CanonicalAfter(top.taken);
        store.Find(child, hash, added);
        if (!added) continue;
        if (child.IsSolved()) {
            result.status = SolveStatus::Solved;
            result.moves = RealMoves(start, path);
            return result;
        }
        if (store.Size() >= maxNodes) {
            result.status = SolveStatus::LimitReached;
            return result;
        }
        expand(child, hash, dropped, lifted);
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
