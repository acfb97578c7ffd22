/*
 * Converts boards between colour lists and packed words, plays moves on them and provides what a
 * search needs: legal moves, a canonical order, a hash and a lower bound. All of it relies on
 * balls filling a word from the low nibble without gaps, which FromLists sets up and Apply
 * preserves.
 */
#include "solver/Board.h"

#include <algorithm>
#include <cstring>

namespace game::solver {

bool Board::FromLists(const std::vector<std::vector<int>>& bottles, int emptyBottles, Board& out,
                      std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (emptyBottles < 0) return fail("negative empty bottle count");
    std::size_t total = bottles.size() + static_cast<std::size_t>(emptyBottles);
    if (total > MAX_BOTTLES)
        return fail(std::to_string(total) + " bottles, the board holds " +
                    std::to_string(MAX_BOTTLES));
    // Built in a local board, so `out` is untouched when a bottle is rejected.
    Board b;
    b.count_ = static_cast<std::uint8_t>(total);
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        int height = 0;
        BottleWord w = 0;
        for (int colour : bottles[i]) {
            // Skipping without raising the height closes the gap: [1,0,2,2] packs to 0x221, the
            // same as [1,2,2].
            if (colour == 0) continue;  // a free slot, as the game skips it
            if (colour < 0 || colour > kMaxColor)
                return fail("bottle " + std::to_string(i + 1) + ": colour " +
                            std::to_string(colour) + " out of range 1.." +
                            std::to_string(kMaxColor));
            if (height == BOTTLE_CAPACITY)
                return fail("bottle " + std::to_string(i + 1) + " holds more than " +
                            std::to_string(BOTTLE_CAPACITY) + " balls");
            w |= static_cast<BottleWord>(colour << (4 * height));
            ++height;
        }
        b.words_[i] = w;
    }
    out = b;
    return true;
}

std::vector<std::vector<int>> Board::ToLists() const {
    std::vector<std::vector<int>> lists(count_);
    for (int i = 0; i < count_; ++i)
        for (int h = 0; h < Size(words_[i]); ++h) lists[i].push_back((words_[i] >> (4 * h)) & 0xF);
    return lists;
}

// The move must already satisfy CanMove, as nothing is checked here. An empty source would give a
// negative shift. Moving from 0x221 to 0x2 takes the 2 at height 2 and leaves 0x21 and 0x22.
void Board::Apply(Move m) {
    BottleWord& f = words_[m.from];
    BottleWord& t = words_[m.to];
    int fn = Size(f);
    int ball = (f >> (4 * (fn - 1))) & 0xF;
    f = static_cast<BottleWord>(f & ~(0xF << (4 * (fn - 1))));
    t = static_cast<BottleWord>(t | (ball << (4 * Size(t))));
}

std::vector<Move> Board::LegalMoves() const {
    std::vector<Move> moves;
    // Ordered by source, then target. Each empty bottle counts as a separate target, so moves with
    // equivalent results can appear more than once.
    for (int f = 0; f < count_; ++f)
        for (int t = 0; t < count_; ++t)
            if (CanMove(f, t)) moves.push_back({f, t});
    return moves;
}

bool Board::IsSolved() const {
    // One colour split over two bottles is not solved: 0x11 is uniform but not complete.
    for (int i = 0; i < count_; ++i)
        if (words_[i] != 0 && !IsComplete(words_[i])) return false;
    return true;
}

// Sorts ascending, so empty bottles come first: 0x21, 0, 0x3 becomes 0, 0x3, 0x21. Apply does not
// keep this order; CanonicalAfter does.
Board Board::Canonical() const {
    Board c = *this;
    // Insertion sort: a handful of words, usually almost in order already.
    for (int i = 1; i < count_; ++i) {
        BottleWord v = c.words_[i];
        int j = i - 1;
        while (j >= 0 && c.words_[j] > v) {
            c.words_[j + 1] = c.words_[j];
            --j;
        }
        c.words_[j + 1] = v;
    }
    return c;
}

std::uint64_t Board::Hash() const {
    // Starting from the count separates boards of different sizes. The sum wraps as unsigned
    // arithmetic and does not depend on bottle order.
    std::uint64_t h = count_;
    for (int i = 0; i < count_; ++i) h += WordHash(words_[i]);
    return h;
}

// Bottles 0x211 and 0x1 give 2: the colour 2 ball rests on 1s and must move, and the runs of
// colour 1, lengths 2 and 1, must merge, which costs at least the shorter one.
int Board::LowerBound() const {
    int bound = 0;
    std::uint8_t runSum[kMaxColor + 1] = {};
    std::uint8_t runMax[kMaxColor + 1] = {};
    std::uint32_t colours = 0;
    for (int i = 0; i < count_; ++i) {
        BottleWord w = words_[i];
        if (w == 0) continue;
        int base = w & 0xF;
        int run = BottomRun(w);
        bound += Size(w) - run;  // everything above the bottom run sits on another colour
        runSum[base] = static_cast<std::uint8_t>(runSum[base] + run);
        runMax[base] = std::max(runMax[base], static_cast<std::uint8_t>(run));
        colours |= 1u << base;
    }
    // Clears the lowest set bit each round, so only colours found at the bottom of a bottle are
    // visited.
    for (; colours; colours &= colours - 1) {
        int c = __builtin_ctz(colours);
        bound += runSum[c] - runMax[c];
    }
    return bound;
}

std::string Board::ToString() const {
    std::string s;
    for (int i = 0; i < count_; ++i) {
        if (i) s += ',';
        s += '[';
        // An empty bottle has size 0 and prints as "[]".
        for (int h = 0; h < Size(words_[i]); ++h) {
            if (h) s += ',';
            s += std::to_string((words_[i] >> (4 * h)) & 0xF);
        }
        s += ']';
    }
    return s;
}

}  // namespace game::solver
