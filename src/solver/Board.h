#pragma once

// A compact board for searching: every bottle is one 16-bit word holding up
// to four colour numbers (4 bits each, bottom ball in the low nibble, 0 for a
// free slot). Free of the engine so tools and the game share it.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "solver/BoardLimits.h"

namespace game::solver {

constexpr int kMaxColor = 15;  // colour numbers 1..15 fit a nibble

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
    static int Size(BottleWord b) {
        // Balls fill from the bottom, so the highest non-zero nibble gives the size.
        return (std::bit_width(static_cast<unsigned>(b)) + 3) / 4;
    }
    static int Top(BottleWord b) {  // 0 for an empty bottle
        int n = Size(b);
        return n == 0 ? 0 : (b >> (4 * (n - 1))) & 0xF;
    }
    static bool IsComplete(BottleWord b) { return b != 0 && b == (b & 0xF) * 0x1111; }
    // Non-empty and every ball the same colour.
    static bool IsUniform(BottleWord b) {
        // Past the balls the word is zero, where the repeated colour is not.
        return b != 0 && BottomRun(b) == Size(b);
    }
    // Balls of the bottom ball's colour resting on it, that one included.
    static int BottomRun(BottleWord b) {
        unsigned differ = b ^ ((b & 0xFu) * 0x1111u);
        return differ == 0 ? BOTTLE_CAPACITY : __builtin_ctz(differ) / 4;
    }

    // A bottle after its top ball left, and `onto` after the top ball of
    // `from` landed on it.
    static BottleWord Lifted(BottleWord b) {
        return static_cast<BottleWord>(b & ~(0xF << (4 * (Size(b) - 1))));
    }
    static BottleWord Dropped(BottleWord onto, BottleWord from) {
        return static_cast<BottleWord>(onto | (Top(from) << (4 * Size(onto))));
    }

    int Count() const { return count_; }
    BottleWord At(int i) const { return words_[i]; }

    // The move rule: a ball can leave a bottle that holds one and is not
    // complete, and can land on a bottle with room that is empty or shows
    // the same colour on top.
    bool CanMove(int from, int to) const {
        if (from == to) return false;
        BottleWord f = words_[from];
        BottleWord t = words_[to];
        if (f == 0 || IsComplete(f)) return false;
        int tn = Size(t);
        if (tn == BOTTLE_CAPACITY) return false;
        return tn == 0 || Top(t) == Top(f);
    }
    void Apply(Move m);
    std::vector<Move> LegalMoves() const;
    bool IsSolved() const;  // every bottle empty or complete

    // Bottle order does not matter to the game: the canonical board has its
    // words sorted, so equal positions in any order compare equal.
    Board Canonical() const;
    // For a canonical board: the canonical board after the legal move `m`.
    // Only two words change, so they are merged back in rather than sorted.
    Board CanonicalAfter(Move m) const;  // inline below: the searches' inner loop
    // The same for a board in any bottle order: a sum over the bottles, so
    // the hash after a move follows from the two words it changes.
    std::uint64_t Hash() const;
    static std::uint64_t WordHash(BottleWord w) {
        std::uint64_t z = (w + 1) * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        return z ^ (z >> 27);
    }
    bool operator==(const Board& o) const {
        return count_ == o.count_ &&
               std::memcmp(words_.data(), o.words_.data(), sizeof words_) == 0;
    }

    // Lower bound on the moves left (each move lifts one ball): every ball
    // resting above a different colour must move, and of the bottles whose
    // bottom run is one colour all but the longest run must be moved away.
    int LowerBound() const;

    std::string ToString() const;  // "[1,2,2,1],[],..." bottom to top

private:
    std::array<BottleWord, 20> words_{};  // 20: five whole 64-bit words for hashing
    std::uint8_t count_ = 0;
};

inline Board Board::CanonicalAfter(Move m) const {
    // Lifting a ball makes a word smaller and dropping one makes it larger,
    // so the two changed words only need to slide, one left and one right.
    Board c = *this;
    BottleWord* w = c.words_.data();
    int f = m.from;
    int t = m.to;
    BottleWord dropped = Dropped(w[t], w[f]);
    while (t + 1 < count_ && w[t + 1] < dropped) {
        w[t] = w[t + 1];
        if (t + 1 == f) f = t;
        ++t;
    }
    w[t] = dropped;
    BottleWord lifted = Lifted(w[f]);
    while (f > 0 && w[f - 1] > lifted) {
        w[f] = w[f - 1];
        --f;
    }
    w[f] = lifted;
    return c;
}

}  // namespace game::solver
