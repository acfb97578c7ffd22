#include "solver/Solver.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace game::solver {
namespace {

constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

// Every board seen by one search, stored once, found again by its canonical
// form. Open addressing keeps the table to one 32-bit index per slot.
class BoardStore {
public:
    explicit BoardStore(std::size_t expected) {
        std::size_t cap = 1024;
        while (cap < expected * 2 && cap < (std::size_t{1} << 30)) cap <<= 1;
        slots_.assign(cap, kNoNode);
        boards_.reserve(std::min<std::size_t>(expected, 1 << 20));
    }

    // The index of `b`, adding it when new; `added` says which.
    std::uint32_t Find(const Board& b, bool& added) {
        if ((boards_.size() + 1) * 2 > slots_.size()) Grow();
        std::size_t mask = slots_.size() - 1;
        std::size_t i = b.Hash() & mask;
        while (slots_[i] != kNoNode) {
            if (boards_[slots_[i]] == b) {
                added = false;
                return slots_[i];
            }
            i = (i + 1) & mask;
        }
        auto id = static_cast<std::uint32_t>(boards_.size());
        slots_[i] = id;
        boards_.push_back(b);
        parent.push_back(kNoNode);
        depth.push_back(0);
        expanded.push_back(0);
        added = true;
        return id;
    }

    const Board& At(std::uint32_t id) const { return boards_[id]; }
    std::size_t Size() const { return boards_.size(); }

    std::vector<std::uint32_t> parent;
    std::vector<std::uint16_t> depth;
    std::vector<std::uint8_t> expanded;

private:
    void Grow() {
        std::vector<std::uint32_t> old(slots_.size() * 2, kNoNode);
        old.swap(slots_);
        std::size_t mask = slots_.size() - 1;
        for (std::uint32_t id = 0; id < boards_.size(); ++id) {
            std::size_t i = boards_[id].Hash() & mask;
            while (slots_[i] != kNoNode) i = (i + 1) & mask;
            slots_[i] = id;
        }
    }

    std::vector<std::uint32_t> slots_;
    std::vector<Board> boards_;
};

// Successors of a canonical board, as canonical boards. With `prune` the
// moves that cannot shorten a solution are left out:
// - a ball from a bottle of one colour onto an empty bottle only splits a
//   finished-looking stack (each colour has four balls, so the stack can
//   already take every ball of its colour);
// - of several empty targets, or several equal bottles, only the first is
//   tried, since the results are the same board in another order.
// Moves out of a complete bottle are not moves at all, and a ball moved
// straight back needs no rule: the board it leads to is already stored.
template <typename Fn>
void ForEachChild(const Board& b, bool prune, Fn&& fn) {
    int n = b.Count();
    for (int f = 0; f < n; ++f) {
        BottleWord fw = b.At(f);
        if (fw == 0 || Board::IsComplete(fw)) continue;
        if (prune && f > 0 && b.At(f - 1) == fw) continue;  // sorted: equal words sit together
        bool uniform = Board::IsUniform(fw);
        for (int t = 0; t < n; ++t) {
            if (!b.CanMove(f, t)) continue;
            BottleWord tw = b.At(t);
            if (prune) {
                if (tw == 0 && uniform) continue;
                if (t > 0 && b.At(t - 1) == tw && t - 1 != f) continue;
            }
            Board child = b;
            child.Apply({f, t});
            fn(child.Canonical());
        }
    }
}

// Turns a chain of canonical boards back into moves on the real board by
// finding, at each step, the move that yields the next board.
std::vector<Move> Replay(const Board& start, const std::vector<Board>& chain) {
    std::vector<Move> moves;
    Board cur = start;
    for (const Board& next : chain) {
        bool found = false;
        for (int f = 0; f < cur.Count() && !found; ++f)
            for (int t = 0; t < cur.Count() && !found; ++t) {
                if (!cur.CanMove(f, t)) continue;
                Board b = cur;
                b.Apply({f, t});
                if (b.Canonical() == next) {
                    moves.push_back({f, t});
                    cur = b;
                    found = true;
                }
            }
        if (!found) return {};  // cannot happen: every link came from a move
    }
    return moves;
}

std::vector<Move> PathTo(const BoardStore& store, std::uint32_t id, const Board& start) {
    std::vector<Board> chain;
    for (std::uint32_t at = id; store.parent[at] != kNoNode; at = store.parent[at])
        chain.push_back(store.At(at));
    std::reverse(chain.begin(), chain.end());
    return Replay(start, chain);
}

// Best-first search on f = g + weight * h, with h the board's lower bound.
// The bound never drops by more than one per move, so with weight 1 the
// first win found is a shortest one.
SolveResult BestFirst(const Board& start, double weight, std::size_t maxNodes) {
    SolveResult result;
    const int hScale = static_cast<int>(std::lround(weight * 4.0));
    BoardStore store(std::min<std::size_t>(maxNodes, 1 << 16));
    std::vector<std::vector<std::uint32_t>> open;
    auto push = [&](std::uint32_t id, int h) {
        std::size_t f = static_cast<std::size_t>(store.depth[id]) * 4 + std::size_t(hScale) * h;
        if (f >= open.size()) open.resize(f + 1);
        open[f].push_back(id);
        return f;
    };

    bool added = false;
    Board root = start.Canonical();
    store.Find(root, added);
    if (root.IsSolved()) {
        result.status = SolveStatus::Solved;
        result.shortest = true;
        return result;
    }
    std::size_t cursor = push(0, root.LowerBound());
    std::uint32_t goal = kNoNode;
    while (goal == kNoNode) {
        while (cursor < open.size() && open[cursor].empty()) ++cursor;
        if (cursor >= open.size()) break;
        std::uint32_t id = open[cursor].back();
        open[cursor].pop_back();
        if (store.expanded[id]) continue;  // a stale entry: seen again at a lower f
        store.expanded[id] = 1;
        ++result.nodes;
        if (store.Size() >= maxNodes) {
            result.status = SolveStatus::LimitReached;
            return result;
        }
        Board parentBoard = store.At(id);  // copied: the store may grow below
        std::uint16_t childDepth = static_cast<std::uint16_t>(store.depth[id] + 1);
        ForEachChild(parentBoard, true, [&](const Board& child) {
            if (goal != kNoNode) return;
            std::uint32_t cid = store.Find(child, added);
            if (!added && store.depth[cid] <= childDepth) return;
            store.depth[cid] = childDepth;
            store.parent[cid] = id;
            store.expanded[cid] = 0;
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

}  // namespace

std::string CheckColorCounts(const Board& board) {
    int counts[kMaxColor + 1] = {};
    for (int i = 0; i < board.Count(); ++i) {
        BottleWord w = board.At(i);
        for (int h = 0; h < Board::Size(w); ++h) ++counts[(w >> (4 * h)) & 0xF];
    }
    std::string error;
    for (int c = 1; c <= kMaxColor; ++c)
        if (counts[c] != 0 && counts[c] != kCapacity) {
            if (!error.empty()) error += "; ";
            error += "colour " + std::to_string(c) + " occurs " + std::to_string(counts[c]) +
                     " times, not " + std::to_string(kCapacity);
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
    if (root.IsSolved()) {
        result.status = SolveStatus::Solved;
        result.shortest = true;
        return result;
    }
    BoardStore store(std::min<std::size_t>(maxNodes, 1 << 16));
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
        Board parentBoard = store.At(id);
        std::uint32_t goal = kNoNode;
        ForEachChild(parentBoard, false, [&](const Board& child) {
            if (goal != kNoNode) return;
            std::uint32_t cid = store.Find(child, added);
            if (!added) return;
            store.parent[cid] = id;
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
