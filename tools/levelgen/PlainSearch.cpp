/*
 * Searches depth first for any solution, not the shortest, on an explicit stack instead of
 * recursion. Each frame keeps a board and its untried moves, while moves records the steps leading
 * to the top frame. Boards are compared in canonical form, so equivalent ones are explored once.
 */
#include "PlainSearch.h"

#include <unordered_set>
#include <vector>

namespace levelgen {

using namespace game::solver;

namespace {

struct BoardHash {
    std::size_t operator()(const Board& b) const { return b.Hash(); }
};

// One board on the path, with the moves still to try from it.
struct Frame {
    Board board;
    std::vector<Move> moves;
    std::size_t next = 0;
};

}  // namespace

SolveResult SolvePlainDepthFirst(const Board& start, std::size_t maxNodes) {
    SolveResult result;
    std::string bad = CheckColorCounts(start);
    if (!bad.empty()) {
        result.error = bad;
        return result;  // Invalid
    }
    if (start.IsSolved()) {
        result.status = SolveStatus::Solved;
        return result;
    }
    std::unordered_set<Board, BoardHash> seen{start.Canonical()};
    std::vector<Frame> path{{start, start.LegalMoves()}};
    std::vector<Move> moves;
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next == top.moves.size()) {
            path.pop_back();
            // The start frame was reached by no move, so moves is one shorter than path and is
            // already empty when that frame goes.
            if (!moves.empty()) moves.pop_back();
            continue;
        }
        Move m = top.moves[top.next++];
        Board child = top.board;
        child.Apply(m);
        if (!seen.insert(child.Canonical()).second) continue;
        ++result.nodes;
        moves.push_back(m);
        if (child.IsSolved()) {
            result.status = SolveStatus::Solved;
            result.moves = std::move(moves);
            return result;
        }
        // The start board counts too: with maxNodes 2, the first new board ends the search unless
        // it is solved.
        if (seen.size() >= maxNodes) {
            result.status = SolveStatus::LimitReached;
            return result;
        }
        std::vector<Move> next = child.LegalMoves();
        // This may reallocate path and leave top dangling, so top is fetched again each round.
        path.push_back({child, std::move(next)});
    }
    result.status = SolveStatus::Unsolvable;
    return result;
}

}  // namespace levelgen
