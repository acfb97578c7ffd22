#include "solver/Layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

#include "base/Decimal.h"

namespace game::solver {

namespace {

// A whole decimal integer of 32 bits, blanks around it allowed; anything else
// (past the range included) reads as 0.
int ReadPiece(std::string_view piece) {
    return engine::ParseDecimal<int>(engine::TrimBlanks(piece)).value_or(0);
}

// Space and the ASCII controls tab to carriage return, as std::isspace
// has them in the "C" locale, without a call per character.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The usual inner array, blanks, digits and commas between its brackets,
// read straight into `values` as ParseBottleText reads its compact text:
// blanks dropped, an empty piece or one past the range reads as 0. False,
// with `values` untouched, for anything else (signs, nested brackets,
// other characters), which takes the general path.
bool ReadPlainBottle(std::string_view inner, std::vector<int>& values) {
    for (char c : inner)
        if (!(c >= '0' && c <= '9') && c != ',' && !IsBlank(c)) return false;
    values.clear();
    values.reserve(4);
    constexpr std::uint64_t kMost = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    std::uint64_t value = 0;
    for (char c : inner) {
        if (c == ',') {
            values.push_back(value > kMost ? 0 : static_cast<int>(value));
            value = 0;
        } else if (!IsBlank(c) && value <= kMost) {
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
    }
    values.push_back(value > kMost ? 0 : static_cast<int>(value));
    return true;
}

}  // namespace

std::vector<int> ParseBottleText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (char ch : text)
        if (ch != '[' && ch != ']') plain += ch;
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(std::count(plain.begin(), plain.end(), ',')) + 1);
    std::string_view rest = plain;
    for (;;) {
        std::size_t comma = rest.find(',');
        values.push_back(ReadPiece(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

bool ParseLevelInfo(std::string_view text, std::vector<std::vector<int>>& bottles,
                    std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    bottles.clear();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i])) ++i;
    };
    skipBlanks();
    if (i >= text.size() || text[i] != '[') return fail("the layout is not a JSON array");
    ++i;
    skipBlanks();
    if (i < text.size() && text[i] == ']') {
        ++i;
    } else {
        for (;;) {
            skipBlanks();
            if (i >= text.size()) return fail("the layout ends inside the array");
            std::size_t begin = i;
            std::vector<int> values;
            if (text[i] == '"') {
                std::size_t close = text.find('"', i + 1);
                if (close == std::string_view::npos) return fail("unterminated string element");
                values = ParseBottleText(text.substr(i + 1, close - i - 1));
                i = close + 1;
            } else if (text[i] == '[') {
                std::size_t close = text.find(']', i);
                if (close == std::string_view::npos) return fail("unterminated bottle array");
                std::string_view inner = text.substr(i + 1, close - i - 1);
                i = close + 1;
                if (!ReadPlainBottle(inner, values)) {
                    // Compact text of the inner array, as the game rebuilds it.
                    std::string element = "[";
                    for (char c : inner)
                        if (!IsBlank(c)) element += c;
                    values = ParseBottleText(element + ']');
                }
            } else {
                return fail("element at offset " + std::to_string(begin) +
                            " is neither an array nor a string");
            }
            bottles.push_back(std::move(values));
            skipBlanks();
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (i < text.size() && text[i] == ']') {
                ++i;
                break;
            }
            return fail("expected ',' or ']' at offset " + std::to_string(i));
        }
    }
    skipBlanks();
    if (i != text.size()) return fail("text after the layout array");
    return true;
}

std::string FormatLevelInfo(const std::vector<std::vector<int>>& bottles) {
    std::string s = "[";
    for (std::size_t b = 0; b < bottles.size(); ++b) {
        if (b) s += ',';
        s += '[';
        for (std::size_t k = 0; k < bottles[b].size(); ++k) {
            if (k) s += ',';
            s += std::to_string(bottles[b][k]);
        }
        s += ']';
    }
    return s + "]";
}

namespace {

int Ball(BottleWord w, int h) {
    return (w >> (4 * h)) & 0xF;
}

std::vector<BottleWord> Relabel(const Board& board, const int (&name)[kMaxColor + 1]) {
    std::vector<BottleWord> words(board.Count());
    for (int i = 0; i < board.Count(); ++i) {
        BottleWord w = board.At(i);
        BottleWord r = 0;
        for (int h = 0; h < Board::Size(w); ++h)
            r = static_cast<BottleWord>(r | (name[Ball(w, h)] << (4 * h)));
        words[i] = r;
    }
    std::sort(words.begin(), words.end());
    return words;
}

}  // namespace

std::vector<BottleWord> LayoutKey(const Board& board) {
    std::vector<int> colours;
    for (int i = 0; i < board.Count(); ++i)
        for (int h = 0; h < Board::Size(board.At(i)); ++h) {
            int c = Ball(board.At(i), h);
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }

    // Refine colour classes by where each colour sits and what sits around it.
    int cls[kMaxColor + 1] = {};
    int classCount = 1;
    for (;;) {
        std::vector<std::pair<std::vector<int>, int>> sig;
        for (int c : colours) {
            std::vector<std::vector<int>> occ;
            for (int i = 0; i < board.Count(); ++i) {
                BottleWord w = board.At(i);
                for (int h = 0; h < Board::Size(w); ++h) {
                    if (Ball(w, h) != c) continue;
                    std::vector<int> d{h, Board::Size(w)};
                    for (int k = 0; k < Board::Size(w); ++k)
                        d.push_back(Ball(w, k) == c ? 0 : cls[Ball(w, k)] + 1);
                    occ.push_back(std::move(d));
                }
            }
            std::sort(occ.begin(), occ.end());
            std::vector<int> flat{cls[c]};
            for (auto& d : occ) {
                flat.push_back(-1);
                flat.insert(flat.end(), d.begin(), d.end());
            }
            sig.push_back({std::move(flat), c});
        }
        std::sort(sig.begin(), sig.end());
        int next[kMaxColor + 1] = {};
        int rank = 0;
        for (std::size_t k = 0; k < sig.size(); ++k) {
            if (k > 0 && sig[k].first != sig[k - 1].first) ++rank;
            next[sig[k].second] = rank;
        }
        int newCount = sig.empty() ? 0 : rank + 1;
        std::copy(std::begin(next), std::end(next), std::begin(cls));
        if (newCount == classCount || newCount == static_cast<int>(colours.size())) {
            classCount = newCount;
            break;
        }
        classCount = newCount;
    }

    // Order colours by class; colours of one class are tried in every order.
    std::sort(colours.begin(), colours.end(),
              [&](int a, int b) { return cls[a] != cls[b] ? cls[a] < cls[b] : a < b; });
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // [begin, end) of each class
    for (std::size_t k = 0; k < colours.size();) {
        std::size_t e = k;
        while (e < colours.size() && cls[colours[e]] == cls[colours[k]]) ++e;
        groups.push_back({k, e});
        k = e;
    }
    long long orders = 1;
    for (auto [b, e] : groups)
        for (std::size_t n = 2; n <= e - b && orders <= 40320; ++n) orders *= n;
    // Past 8! orders the first one stands: such a symmetric board is not
    // worth the time, and a missed match only lets a near twin through.
    bool tryAll = orders <= 40320;

    std::vector<BottleWord> best;
    std::vector<int> order = colours;
    auto evaluate = [&] {
        int name[kMaxColor + 1] = {};
        for (std::size_t k = 0; k < order.size(); ++k) name[order[k]] = static_cast<int>(k) + 1;
        std::vector<BottleWord> key = Relabel(board, name);
        if (best.empty() || key < best) best = std::move(key);
    };
    // Odometer over the groups' permutations.
    auto step = [&]() {
        for (auto [b, e] : groups) {
            if (std::next_permutation(order.begin() + b, order.begin() + e)) return true;
            // Wrapped round to sorted order: carry into the next group.
        }
        return false;
    };
    evaluate();
    if (tryAll)
        while (step()) evaluate();
    if (best.empty()) best.assign(board.Count(), 0);
    return best;
}

std::vector<std::uint64_t> LayoutShape(const Board& board) {
    // Each colour's places, a nibble (size - 1, height) per ball, kept sorted
    // by shifting the larger ones up: the same for any naming of the colours.
    std::uint32_t places[kMaxColor + 1] = {};
    int balls[kMaxColor + 1] = {};
    for (int i = 0; i < board.Count(); ++i) {
        BottleWord w = board.At(i);
        int n = Board::Size(w);
        for (int h = 0; h < n; ++h) {
            int c = Ball(w, h);
            std::uint32_t place = static_cast<std::uint32_t>(((n - 1) << 2) | h);
            std::uint32_t& p = places[c];
            // Eight places fit; past that (no level holds so many balls of a
            // colour) the smallest eight are kept, whatever the bottle order.
            int k = std::min(balls[c]++, 8);
            if (k == 8) {
                if (((p >> 28) & 0xF) <= place) continue;
                k = 7;
            }
            while (k > 0 && ((p >> (4 * (k - 1))) & 0xF) > place) {
                p = (p & ~(0xFu << (4 * k))) | (((p >> (4 * (k - 1))) & 0xF) << (4 * k));
                --k;
            }
            p = (p & ~(0xFu << (4 * k))) | (place << (4 * k));
        }
    }
    std::vector<std::uint64_t> shape(board.Count());
    for (int i = 0; i < board.Count(); ++i) {
        BottleWord w = board.At(i);
        std::uint64_t s = 0;
        for (int h = 0; h < Board::Size(w); ++h)
            s |= static_cast<std::uint64_t>(places[Ball(w, h)] & 0xFFFF) << (16 * h);
        shape[i] = s;
    }
    std::sort(shape.begin(), shape.end());
    return shape;
}

}  // namespace game::solver
