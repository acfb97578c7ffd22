#pragma once

// A compact board for searching: every bottle is one 16-bit word holding up
// to four colour numbers (4 bits each, bottom ball in the low nibble, 0 for a
// free slot). Free of the engine so tools and the game share it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game::solver {

constexpr int kMaxBottles = 18;  // three rows of six on the play screen
constexpr int kCapacity = 4;     // balls per bottle
constexpr int kMaxColor = 15;    // colour numbers 1..15 fit a nibble

using BottleWord = std::uint16_t;

// One ball moving: the top ball of bottle `from` lands on bottle `to`
// (indices in the level's bottle order).
struct Move {
    int from = 0;
    int to = 0;
    bool operator==(const Move&) const = default;
};

// Bottle words, in board order; slots past `count` stay zero so that two
// boards compare and hash as plain memory.
class Board {
public:
    // Building
    Board() = default;
    // Bottles bottom to top; zeros are skipped (an empty list is an empty
    // bottle). Returns false and says why when the layout breaks a rule of
    // the board (too many bottles or balls, colour out of range).
    static bool FromLists(const std::vector<std::vector<int>>& bottles, int emptyBottles,
                          Board& out, std::string* error = nullptr);
    std::vector<std::vector<int>> ToLists() const;

    // One bottle
    static int Size(BottleWord b);
    static int Top(BottleWord b);  // 0 for an empty bottle
    static bool IsComplete(BottleWord b);
    static bool IsUniform(BottleWord b);  // non-empty and every ball the same colour

    int Count() const { return count_; }
    BottleWord At(int i) const { return words_[i]; }

    // The move rule: a ball can leave a bottle that holds one and is not
    // complete, and can land on a bottle with room that is empty or shows
    // the same colour on top.
    bool CanMove(int from, int to) const;
    void Apply(Move m);
    std::vector<Move> LegalMoves() const;
    bool IsSolved() const;  // every bottle empty or complete

    // Bottle order does not matter to the game: the canonical board has its
    // words sorted, so equal positions in any order compare equal.
    Board Canonical() const;
    std::uint64_t Hash() const;
    bool operator==(const Board& o) const { return count_ == o.count_ && words_ == o.words_; }

    // Lower bound on the moves left (each move lifts one ball): every ball
    // resting above a different colour must move, and of the bottles whose
    // bottom run is one colour all but the longest run must be moved away.
    int LowerBound() const;

    std::string ToString() const;  // "[1,2,2,1],[],..." bottom to top

private:
    std::array<BottleWord, 20> words_{};  // 20: five whole 64-bit words for hashing
    std::uint8_t count_ = 0;
};

}  // namespace game::solver
