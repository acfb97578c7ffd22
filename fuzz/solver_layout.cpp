// The solver's reading of a "LevelInfo" cell, then a small search on the board
// it gives. Any text either fails with a reason or gives bottles that format
// and read back the same; a board that builds is searched under a small node
// budget (so the run always ends), and the fast search, the reference search
// and the layout key must agree with each other.
//
// Input: byte 0 = number of extra empty bottles (low two bits), the rest is the
// cell's text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "solver/Board.h"
#include "solver/Layout.h"
#include "solver/Solver.h"

using namespace game::solver;
using game::MAX_BOTTLES;

namespace {

using fuzzsupport::Check;

// Small enough that one input stays well under a second with sanitizers on.
constexpr std::size_t kNodeBudget = 3000;

int DistinctColours(const Board& board) {
    bool seen[kMaxColor + 1] = {};
    int n = 0;
    for (int i = 0; i < board.Count(); ++i) {
        BottleWord w = board.At(i);
        for (int h = 0; h < Board::Size(w); ++h) {
            int c = (w >> (4 * h)) & 0xF;
            if (!seen[c]) n += seen[c] = true;
        }
    }
    return n;
}

// For a text of digits, commas, blanks and brackets at most two deep: the
// same text with its blanks dropped and each inner array made a string
// element ("[1,2]" for [1, 2]). False for any other text.
bool QuoteInnerArrays(std::string_view text, std::string& quoted) {
    int depth = 0;
    for (char c : text) {
        if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
        if (c == '[') {
            if (++depth > 2) return false;
            quoted += depth == 2 ? "\"[" : "[";
        } else if (c == ']') {
            if (depth == 0) return false;
            quoted += depth-- == 2 ? "]\"" : "]";
        } else if ((c >= '0' && c <= '9') || c == ',') {
            quoted += c;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int emptyBottles = data[0] & 3;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    for (std::string_view piece : {text.substr(0, text.find(';')), text}) {
        std::vector<int> single = ParseBottleText(piece);
        Check(!single.empty());
    }

    std::vector<std::vector<int>> bottles;
    std::string error;
    if (!ParseLevelInfo(text, bottles, &error)) {
        Check(!error.empty());
        return 0;
    }
    std::vector<std::vector<int>> again;
    Check(ParseLevelInfo(FormatLevelInfo(bottles), again));
    Check(again == bottles);
    // Inner arrays read as their compact text does as a string element:
    // the quick path for plain arrays against the general one.
    if (std::string quoted; QuoteInnerArrays(text, quoted)) {
        std::vector<std::vector<int>> general;
        Check(ParseLevelInfo(quoted, general));
        Check(general == bottles);
    }

    Board board;
    if (!Board::FromLists(bottles, emptyBottles, board, &error)) {
        Check(!error.empty());
        return 0;
    }
    Check(board.Count() <= MAX_BOTTLES);
    // Zeros are skipped, so the lists the board gives back read as a board equal to it.
    Board rebuilt;
    Check(Board::FromLists(board.ToLists(), 0, rebuilt));
    Check(rebuilt == board);
    Check(board.Canonical().Hash() == rebuilt.Canonical().Hash());

    // The key ignores bottle order and colour names (exactly, up to eight colours).
    std::vector<std::vector<int>> shuffled = board.ToLists();
    std::reverse(shuffled.begin(), shuffled.end());
    for (auto& bottle : shuffled)
        for (int& c : bottle) c = kMaxColor + 1 - c;
    Board twin;
    Check(Board::FromLists(shuffled, 0, twin));
    if (DistinctColours(board) <= 8) Check(LayoutKey(twin) == LayoutKey(board));
    Check(LayoutShape(twin) == LayoutShape(board));

    if (!CheckColorCounts(board).empty()) {
        Check(SolveBoard(board, {.maxNodes = kNodeBudget}).status == SolveStatus::Invalid);
        return 0;
    }

    SolveResult fast = SolveBoard(board, {.proveShortest = true, .maxNodes = kNodeBudget});
    SolveResult reference = SolveBreadthFirst(board, kNodeBudget);
    Check(fast.status != SolveStatus::Invalid && reference.status != SolveStatus::Invalid);
    if (fast.Solved()) Check(CheckSolution(board, fast.moves));
    if (reference.Solved()) {
        Check(CheckSolution(board, reference.moves));
        Check(fast.status != SolveStatus::Unsolvable);
        if (fast.Solved()) Check(fast.Length() >= reference.Length());
        if (fast.shortest) Check(fast.Length() == reference.Length());
    }
    if (reference.status == SolveStatus::Unsolvable) Check(!fast.Solved());
    if (fast.status == SolveStatus::Unsolvable) Check(!reference.Solved());

    // The depth-first dive wins exactly the boards that can be won.
    SolveResult dive = SolveBoard(board, {.maxNodes = kNodeBudget, .anyLength = true});
    if (dive.Solved())
        Check(CheckSolution(board, dive.moves) && reference.status != SolveStatus::Unsolvable);
    if (dive.status == SolveStatus::Unsolvable) Check(!reference.Solved());
    return 0;
}
