#pragma once
// Builds a solver board from bottle lists (bottom ball first) for the solver
// tests; a layout the board refuses fails the calling test with the reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/Board.h"

inline game::solver::Board MakeBoard(const std::vector<std::vector<int>>& bottles, int empty = 0) {
    game::solver::Board b;
    std::string error;
    EXPECT_TRUE(game::solver::Board::FromLists(bottles, empty, b, &error)) << error;
    return b;
}
