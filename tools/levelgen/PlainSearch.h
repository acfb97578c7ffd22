#pragma once

// The yardstick the verifier's speed is measured against: depth first over
// canonical boards, moves tried in board order, nothing pruned but boards
// already seen. Only the benchmark runs it (levelgen --verify --search plain).

#include <cstddef>

#include "solver/Solver.h"

namespace levelgen {

game::solver::SolveResult SolvePlainDepthFirst(const game::solver::Board& start,
                                               std::size_t maxNodes = 2000000);

}  // namespace levelgen
