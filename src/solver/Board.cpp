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
    if (total > kMaxBottles)
        return fail(std::to_string(total) + " bottles, the board holds " +
                    std::to_string(kMaxBottles));
    Board b;
    b.count_ = static_cast<std::uint8_t>(total);
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        int height = 0;
        BottleWord w = 0;
        for (int colour : bottles[i]) {
            if (colour == 0) continue;  // a free slot, as the game skips it
            if (colour < 0 || colour > kMaxColor)
                return fail("bottle " + std::to_string(i + 1) + ": colour " +
                            std::to_string(colour) + " out of range 1.." +
                            std::to_string(kMaxColor));
            if (height == kCapacity)
                return fail("bottle " + std::to_string(i + 1) + " holds more than " +
                            std::to_string(kCapacity) + " balls");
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

int Board::Size(BottleWord b) {
    // Balls fill from the bottom, so the highest non-zero nibble gives the size.
    if (b == 0) return 0;
    if (b < 0x10) return 1;
    if (b < 0x100) return 2;
    if (b < 0x1000) return 3;
    return 4;
}

int Board::Top(BottleWord b) {
    int n = Size(b);
    return n == 0 ? 0 : (b >> (4 * (n - 1))) & 0xF;
}

bool Board::IsComplete(BottleWord b) {
    return b != 0 && b == (b & 0xF) * 0x1111;
}

bool Board::IsUniform(BottleWord b) {
    if (b == 0) return false;
    BottleWord c = b & 0xF;
    static constexpr BottleWord kRuns[] = {0, 0x1, 0x11, 0x111, 0x1111};
    return b == c * kRuns[Size(b)];
}

bool Board::CanMove(int from, int to) const {
    if (from == to) return false;
    BottleWord f = words_[from];
    BottleWord t = words_[to];
    if (f == 0 || IsComplete(f)) return false;
    int tn = Size(t);
    if (tn == kCapacity) return false;
    return tn == 0 || Top(t) == Top(f);
}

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
    for (int f = 0; f < count_; ++f)
        for (int t = 0; t < count_; ++t)
            if (CanMove(f, t)) moves.push_back({f, t});
    return moves;
}

bool Board::IsSolved() const {
    for (int i = 0; i < count_; ++i)
        if (words_[i] != 0 && !IsComplete(words_[i])) return false;
    return true;
}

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
    std::uint64_t parts[5];
    static_assert(sizeof(parts) == sizeof(words_));
    std::memcpy(parts, words_.data(), sizeof(parts));
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ count_;
    for (std::uint64_t p : parts) {
        h ^= p + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return h;
}

int Board::LowerBound() const {
    int bound = 0;
    int runSum[kMaxColor + 1] = {};
    int runMax[kMaxColor + 1] = {};
    for (int i = 0; i < count_; ++i) {
        BottleWord w = words_[i];
        int n = Size(w);
        if (n == 0) continue;
        int base = w & 0xF;
        int run = 1;
        while (run < n && ((w >> (4 * run)) & 0xF) == base) ++run;
        bound += n - run;  // everything above the bottom run sits on another colour
        runSum[base] += run;
        runMax[base] = std::max(runMax[base], run);
    }
    for (int c = 1; c <= kMaxColor; ++c) bound += runSum[c] - runMax[c];
    return bound;
}

std::string Board::ToString() const {
    std::string s;
    for (int i = 0; i < count_; ++i) {
        if (i) s += ',';
        s += '[';
        for (int h = 0; h < Size(words_[i]); ++h) {
            if (h) s += ',';
            s += std::to_string((words_[i] >> (4 * h)) & 0xF);
        }
        s += ']';
    }
    return s;
}

}  // namespace game::solver
