#pragma once

// Finding move lists for a board: a best-first search over canonical boards
// (weighted for speed, unweighted to prove a list shortest), a depth-first
// dive for when any list will do, and a plain breadth-first search kept as
// the reference the fast searches are checked against.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/Board.h"

namespace game::solver {

enum class SolveStatus {
    Solved = 0,        // `moves` solves the board
    Unsolvable = 1,    // every reachable board was searched: no win exists
    LimitReached = 2,  // the node budget ran out first
    Invalid = 3,       // the layout breaks a rule; see `error`
};

struct SolveOptions {
    double weight = 2.0;             // >1 trades length for speed; 1 searches for the shortest
    bool proveShortest = false;      // after a first list, search again unweighted
    std::size_t maxNodes = 2000000;  // boards kept per search (some 60 bytes each) before giving up
    // Any win will do: a depth-first dive, far quicker than the best-first
    // search but with lists about twice as long. Ignored with proveShortest.
    // Its scratch (the boards seen: 8 bytes a slot, 32768 slots and up to
    // four per board of maxNodes) stays with the calling thread for its
    // next dive.
    bool anyLength = false;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Invalid;
    std::vector<Move> moves;  // bottle indices in the level's order, extra bottles last
    bool shortest = false;    // no list with fewer moves exists
    std::size_t nodes = 0;    // boards expanded, over every search run
    std::string error;        // why a layout is Invalid

    int Length() const { return static_cast<int>(moves.size()); }
    bool Solved() const { return status == SolveStatus::Solved; }
};

// The game's entry point: `bottles` are the filled bottles (colour numbers
// bottom to top, 0 skipped), followed by `emptyBottles` empty ones. Every
// colour used must occur exactly four times.
SolveResult SolveLevel(const std::vector<std::vector<int>>& bottles, int emptyBottles,
                       const SolveOptions& options = {});

// The same on a built board.
SolveResult SolveBoard(const Board& board, const SolveOptions& options = {});

// Reference search: breadth first with nothing pruned but repeated boards, so
// its length is the true shortest (or the board is unsolvable).
SolveResult SolveBreadthFirst(const Board& board, std::size_t maxNodes = 2000000);

// Empty when every colour on the board occurs exactly four times, else why not.
std::string CheckColorCounts(const Board& board);

// Plays `moves` on `board`; false when one is illegal or the end is not a win.
bool CheckSolution(Board board, const std::vector<Move>& moves);

}  // namespace game::solver
