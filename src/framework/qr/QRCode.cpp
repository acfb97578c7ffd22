/*
 * Turns a byte string into a square of dark and light modules, then into pixels. EncodeText picks
 * the version, DataCodewordsFor packs the bits, Interleave splits them into blocks and adds the
 * error correction, and Layout draws the result. Layout has to draw its fixed patterns before
 * Place runs, because Place and ApplyMask find the free modules by what is already marked as
 * fixed. Each mask is tried on a copy of the filled layout, and the copy with the lowest penalty
 * becomes the QRCode that ToPixels reads. The table lookups do not check their indexes, so version
 * and level have to be in range before they are reached.
 */
#include "framework/qr/QRCode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace yondo {

namespace qr {

namespace {

using Ecc = QRCode::Ecc;

// [SECTION] the code tables

// Error correction codewords per block, by level and version (index 0 unused).
constexpr std::array<std::array<std::int8_t, 41>, 4> kEccPerBlock = {{
    // L
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    // M
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    // Q
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    // H
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};

// Error correction blocks, by level and version (index 0 unused).
constexpr std::array<std::array<std::int8_t, 41>, 4> kBlocks = {{
    // L
    {-1, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8,  9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    // M
    {-1, 1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    // Q
    {-1, 1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    // H
    {-1, 1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// The enumerator's value is the row in kEccPerBlock, kBlocks and LevelBits, so reordering Ecc
// means reordering all three.
int Level(Ecc ecc) {
    return static_cast<int>(ecc);
}

// The two format bits of a level: L 01, M 00, Q 11, H 10.
std::uint32_t LevelBits(Ecc ecc) {
    static constexpr std::uint32_t bits[] = {1, 0, 3, 2};
    return bits[Level(ecc)];
}

// Modules that carry codewords: the symbol less its patterns and information.
int DataModules(int version) {
    // A closed formula for the free modules. Version 1 gives (16 + 128) * 1 + 64 = 208, which is
    // 26 codewords.
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        // With `align` centres a side there are align^2 - 3 patterns of 25 modules. Those crossing
        // a timing line share 5 modules with it, which the first formula has already taken off.
        // Version 2 loses (25 * 2 - 10) * 2 - 55 = 25 modules, leaving 359.
        const int align = version / 7 + 2;
        modules -= (25 * align - 10) * align - 55;
        // The two copies of the 18-bit version word.
        if (version >= 7) modules -= 36;
    }
    return modules;
}

// [SECTION] GF(256)

struct Field {
    // Twice as long as the cycle of 255 powers, so the sum of two logarithms, at most 508, is an
    // index without a modulo.
    std::array<std::uint8_t, 512> exp{};
    // Entry 0 stays 0 but means nothing, since zero has no logarithm; GfMultiply handles zero
    // before looking here.
    std::array<int, 256> log{};
    Field() {
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = static_cast<std::uint8_t>(value);
            log[value] = i;
            value <<= 1;
            // Brings a value that left eight bits back into the field: 128 doubles to 0x100, and
            // 0x100 ^ 0x11D = 29.
            if (value & 0x100) value ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
    }
};

const Field& TheField() {
    // Built on the first call and shared from then on; the language makes this initialisation
    // happen once even with several threads.
    static const Field field;
    return field;
}

// [SECTION] bits

class BitWriter {
public:
    // Appends the low `count` bits, highest first: Put(5, 4) adds 0101. A count of 0 adds nothing,
    // which the terminator and alignment steps rely on.
    void Put(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
    }
    std::size_t Count() const { return bits_.size(); }
    std::vector<std::uint8_t> Bytes() const {
        // Bits beyond the last full byte would be dropped, so the caller aligns to a byte first.
        std::vector<std::uint8_t> out(bits_.size() / 8, 0);
        for (std::size_t i = 0; i < out.size() * 8; ++i)
            if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        return out;
    }

private:
    std::vector<bool> bits_;
};

// Width of the character count field in byte mode. ByteCapacity repeats this rule, and the two
// have to change together, or a version could be picked that DataCodewordsFor then refuses.
int CountBits(int version) {
    return version <= 9 ? 8 : 16;
}

bool ValidVersion(int version) {
    return version >= QRCode::kMinVersion && version <= QRCode::kMaxVersion;
}

}  // namespace

int TotalCodewords(int version) {
    // The division drops modules that do not fill a codeword: version 2 has 359, so 44 codewords
    // and 7 modules left over.
    return DataModules(version) / 8;
}

int EccPerBlock(int version, Ecc ecc) {
    // Neither index is checked, and version 0 would read the -1 placeholder.
    return kEccPerBlock[Level(ecc)][version];
}

int BlockCount(int version, Ecc ecc) {
    return kBlocks[Level(ecc)][version];
}

int DataCodewords(int version, Ecc ecc) {
    // Version 1 at L: 26 - 7 * 1 = 19.
    return TotalCodewords(version) - EccPerBlock(version, ecc) * BlockCount(version, ecc);
}

std::vector<int> AlignmentCentres(int version) {
    if (version < 2) return {};
    const int count = version / 7 + 2;
    // Evenly spaced back from the far side, in even steps.
    const int step = (version * 8 + count * 3 + 5) / (count * 4 - 4) * 2;
    std::vector<int> centres(static_cast<std::size_t>(count));
    centres[0] = 6;
    // Works down from the far centre and stops before index 0, so any unevenness falls between the
    // first two centres. Version 7 has step 16 and gives 6, 22, 38; version 32 has step 26 and
    // gives 6, 34, 60, 86, 112, 138.
    for (int i = count - 1, at = 4 * version + 10; i >= 1; --i, at -= step) centres[i] = at;
    return centres;
}

// [SECTION] Reed-Solomon

std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b) {
    // Without this test a zero would be looked up as logarithm 0 and act like a 1.
    if (a == 0 || b == 0) return 0;
    const Field& f = TheField();
    // Adding logarithms multiplies: 2 * 128 is exp[1 + 7] = 29.
    return f.exp[f.log[a] + f.log[b]];
}

std::vector<std::uint8_t> Generator(int degree) {
    const Field& f = TheField();
    std::vector<std::uint8_t> g = {1};
    for (int i = 0; i < degree; ++i) {
        // g(x) * (x - a^i); minus is plus in GF(2^8).
        std::vector<std::uint8_t> next(g.size() + 1, 0);
        // Coefficients run from the highest power down, so the product with x keeps its place and
        // the product with a^i lands one place later. Degree 2 goes from {1} to {1, 1} to {1, 3,
        // 2}.
        for (std::size_t j = 0; j < g.size(); ++j) {
            next[j] ^= g[j];
            next[j + 1] ^= GfMultiply(g[j], f.exp[i]);
        }
        g = std::move(next);
    }
    return g;
}

// Polynomial long division that keeps only the remainder, in a register of `degree` bytes. The
// degree has to be at least 1, as rest[0] is read for each data byte. With degree 2, the data {1}
// gives {3, 2}.
std::vector<std::uint8_t> ErrorCorrection(const std::vector<std::uint8_t>& data, int degree) {
    const std::vector<std::uint8_t> g = Generator(degree);
    std::vector<std::uint8_t> rest(static_cast<std::size_t>(degree), 0);
    for (std::uint8_t byte : data) {
        // Taken before the shift, which discards rest[0]. The generator's leading 1 would only
        // cancel this term, so the loop below starts from g[1].
        const std::uint8_t factor = byte ^ rest[0];
        rest.erase(rest.begin());
        rest.push_back(0);
        for (int i = 0; i < degree; ++i) rest[i] ^= GfMultiply(g[i + 1], factor);
    }
    return rest;
}

// [SECTION] codewords

std::vector<std::uint8_t> DataCodewordsFor(std::string_view text, int version, Ecc ecc) {
    // Has to come before the capacity is worked out, which indexes the tables by version.
    if (!ValidVersion(version)) return {};
    const std::size_t capacityBits = static_cast<std::size_t>(DataCodewords(version, ecc)) * 8;
    const int countBits = CountBits(version);
    // Put would cut a longer length down to its low bits: 256 in an eight-bit field would be
    // written as 0.
    if (text.size() >= (std::size_t{1} << countBits)) return {};
    if (4 + countBits + text.size() * 8 > capacityBits) return {};
    BitWriter bits;
    bits.Put(0b0100, 4);  // byte mode
    bits.Put(static_cast<std::uint32_t>(text.size()), countBits);
    for (char c : text) bits.Put(static_cast<unsigned char>(c), 8);
    // Up to four zero bits end the data, more reach the byte boundary, and the pad
    // codewords 11101100 and 00010001 take turns until the symbol is full.
    bits.Put(0, static_cast<int>(std::min<std::size_t>(4, capacityBits - bits.Count())));
    // The outer modulo turns 8 into 0, so a count already on a byte boundary, such as 32, gets no
    // extra zero byte.
    bits.Put(0, static_cast<int>((8 - bits.Count() % 8) % 8));
    std::vector<std::uint8_t> out = bits.Bytes();
    // XOR with the combined constant switches between the two pads: 0xEC becomes 0x11, then 0xEC
    // again. Two bytes of text at version 1 L fill 4 codewords, and 15 pads bring them to 19.
    for (std::uint8_t pad = 0xEC; out.size() * 8 < capacityBits; pad ^= 0xEC ^ 0x11)
        out.push_back(pad);
    return out;
}

// `data` has to hold exactly DataCodewords(version, ecc) bytes, because the blocks are cut from it
// by iterator without a check. Version 5 at Q has 134 codewords in 4 blocks with 18 for correction
// each: 134 % 4 = 2 long blocks and 134 / 4 - 18 = 15, so the data lengths are 15, 15, 16 and 16.
std::vector<std::uint8_t> Interleave(const std::vector<std::uint8_t>& data, int version, Ecc ecc) {
    const int blocks = BlockCount(version, ecc);
    const int eccLength = EccPerBlock(version, ecc);
    const int total = TotalCodewords(version);
    // The first blocks are one data codeword shorter than the last ones.
    const int longBlocks = total % blocks;
    const int shortData = total / blocks - eccLength;
    std::vector<std::vector<std::uint8_t>> dataBlocks, eccBlocks;
    std::size_t at = 0;
    for (int b = 0; b < blocks; ++b) {
        const int length = shortData + (b >= blocks - longBlocks ? 1 : 0);
        std::vector<std::uint8_t> block(data.begin() + static_cast<std::ptrdiff_t>(at),
                                        data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += static_cast<std::size_t>(length);
        // Computed before the block is moved away on the next line.
        eccBlocks.push_back(ErrorCorrection(block, eccLength));
        dataBlocks.push_back(std::move(block));
    }
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(total));
    // The last round, i == shortData, reaches only the long blocks; the size test skips the short
    // ones.
    for (int i = 0; i <= shortData; ++i)
        for (const auto& block : dataBlocks)
            if (i < static_cast<int>(block.size())) out.push_back(block[i]);
    // No size test here, as the correction part has the same length in every block.
    for (int i = 0; i < eccLength; ++i)
        for (const auto& block : eccBlocks) out.push_back(block[i]);
    return out;
}

// [SECTION] format and version words

std::uint32_t FormatBits(Ecc ecc, int mask) {
    // The mask has to be 0 to 7, or it would spill into the level bits.
    const std::uint32_t data = LevelBits(ecc) << 3 | static_cast<std::uint32_t>(mask);
    std::uint32_t rest = data;
    // Binary long division, one bit a round. Whenever bit 9 is shifted out, 0x537 cancels it, so
    // `rest` stays below 1024. For M with mask 1, data is 1, the remainder is 0x137, and the
    // finished word is 0x537 ^ 0x5412 = 0x5125.
    for (int i = 0; i < 10; ++i) rest = (rest << 1) ^ ((rest >> 9) * 0x537);
    return ((data << 10) | (rest & 0x3FF)) ^ 0x5412;
}

std::uint32_t VersionBits(int version) {
    const auto data = static_cast<std::uint32_t>(version);
    std::uint32_t rest = data;
    // The same division with a 12-bit remainder, but with no fixed pattern applied afterwards:
    // version 7 leaves 0xC94, and the word is 0x7C94.
    for (int i = 0; i < 12; ++i) rest = (rest << 1) ^ ((rest >> 11) * 0x1F25);
    return (data << 12) | (rest & 0xFFF);
}

// [SECTION] masks and penalty

bool MaskDarkens(int mask, int x, int y) {
    const int i = y;  // row
    const int j = x;  // column
    switch (mask) {
        case 0:
            return (i + j) % 2 == 0;
        case 1:
            return i % 2 == 0;
        case 2:
            return j % 3 == 0;
        case 3:
            return (i + j) % 3 == 0;
        case 4:
            return (i / 2 + j / 3) % 2 == 0;
        case 5:
            // Zero only when i * j is a multiple of 6. Row 1, column 1 gives 1 + 1 = 2 and stays
            // as it is here, while mask 6 takes that sum modulo 2 and darkens it.
            return (i * j) % 2 + (i * j) % 3 == 0;
        case 6:
            return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        case 7:
            return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
        default:
            return false;
    }
}

int Penalty(const std::vector<std::uint8_t>& dark, int size) {
    constexpr int kRun = 3, kBox = 3, kFinder = 40, kBalance = 10;
    int score = 0;

    // Each row, then each column, with four light modules either side (the quiet
    // zone): runs of five or more of one colour, and finder-like 1:1:3:1:1 runs
    // with four light modules after them or before them, each side counting once.
    constexpr std::uint32_t kLightAfter = 0b10111010000, kLightBefore = 0b00001011101;
    // Only the middle `size` entries are rewritten for each line; the four at either end stay 0 as
    // the quiet zone.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(size) + 8, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (int index = 0; index < size; ++index) {
            for (int k = 0; k < size; ++k) {
                const std::size_t cell = pass == 0 ? static_cast<std::size_t>(index) * size + k
                                                   : static_cast<std::size_t>(k) * size + index;
                line[static_cast<std::size_t>(k) + 4] = dark[cell];
            }
            int run = 1;
            // Runs one step past the last module to close the final run. The quiet zone itself is
            // left out of the runs. Five alike score 3, seven score 5.
            for (int k = 5; k <= size + 4; ++k) {
                if (k < size + 4 && line[k] == line[k - 1]) {
                    ++run;
                    continue;
                }
                if (run >= 5) score += kRun + (run - 5);
                run = 1;
            }
            // The last eleven modules as bits, compared only once eleven have been shifted in. A
            // finder-like run with light on both sides matches twice and adds 80.
            std::uint32_t window = 0;
            for (std::size_t k = 0; k < line.size(); ++k) {
                window = ((window << 1) | line[k]) & 0x7FF;
                if (k >= 10 && (window == kLightAfter || window == kLightBefore)) score += kFinder;
            }
        }
    }
    // Two-by-two boxes of one colour.
    for (int y = 0; y + 1 < size; ++y) {
        const std::uint8_t* top = &dark[static_cast<std::size_t>(y) * size];
        const std::uint8_t* below = top + size;
        // Boxes may overlap: a 3 x 3 area of one colour holds four and scores 12.
        for (int x = 0; x + 1 < size; ++x)
            if (top[x] == top[x + 1] && top[x] == below[x] && top[x] == below[x + 1]) score += kBox;
    }
    // Ten points for each full 5 % the dark share is away from half.
    long darkCount = 0;
    for (std::uint8_t module : dark) darkCount += module;
    const long total = static_cast<long>(size) * size;
    // Integer arithmetic in steps of a twentieth. With 265 dark of 441 modules, |5300 - 4410| /
    // 441 = 2, so 20 points.
    score += kBalance * static_cast<int>(std::labs(darkCount * 20 - total * 10) / total);
    return score;
}

}  // namespace qr

// [SECTION] the symbol

namespace {

// Draws the function patterns and remembers which modules they hold.
class Layout {
public:
    // The timing lines are drawn across the whole symbol first, and the finders then overwrite
    // their ends; the other way round would damage the finders.
    explicit Layout(int version) : size_(4 * version + 17), dark_(Cells(), 0), fixed_(Cells(), 0) {
        for (int i = 0; i < size_; ++i) {  // timing patterns
            Set(6, i, i % 2 == 0);
            Set(i, 6, i % 2 == 0);
        }
        Finder(3, 3);
        Finder(size_ - 4, 3);
        Finder(3, size_ - 4);
        const std::vector<int> centres = qr::AlignmentCentres(version);
        const std::size_t n = centres.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) {
                // Not over the three finders.
                if ((i == 0 && j == 0) || (i == 0 && j == n - 1) || (i == n - 1 && j == 0))
                    continue;
                Alignment(centres[i], centres[j]);
            }
        // Has to happen before Place, so that no codeword bits land here. The level and mask given
        // do not matter.
        Format(QRCode::Ecc::L, 0);  // reserves the format modules; written again later
        if (version >= 7) {
            const std::uint32_t bits = qr::VersionBits(version);
            // Fills a 3 x 6 block and its mirror image across the diagonal. In version 7, with
            // size 45, bit 5 goes to (36, 1) and (1, 36).
            for (int i = 0; i < 18; ++i) {
                const bool bit = ((bits >> i) & 1) != 0;
                const int a = size_ - 11 + i % 3;
                const int b = i / 3;
                Set(a, b, bit);
                Set(b, a, bit);
            }
        }
    }

    // The format word in its two copies, and the dark module beside the lower one.
    void Format(QRCode::Ecc ecc, int mask) {
        const std::uint32_t bits = qr::FormatBits(ecc, mask);
        auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
        // The first copy bends round the top-left finder and steps over row 6 and column 6, which
        // belong to the timing patterns.
        for (int i = 0; i <= 5; ++i) Set(8, i, bit(i));
        Set(8, 7, bit(6));
        Set(8, 8, bit(7));
        Set(7, 8, bit(8));
        for (int i = 9; i < 15; ++i) Set(14 - i, 8, bit(i));
        // The second copy is split: bits 0 to 7 below the top-right finder, bits 8 to 14 beside
        // the bottom-left one.
        for (int i = 0; i < 8; ++i) Set(size_ - 1 - i, 8, bit(i));
        for (int i = 8; i < 15; ++i) Set(8, size_ - 15 + i, bit(i));
        Set(8, size_ - 8, true);
    }

    // The codewords' bits up and down the two-module columns from the right,
    // stepping over the vertical timing pattern; what is left over stays light.
    void Place(const std::vector<std::uint8_t>& codewords) {
        // Counts free modules, not positions, so the bit stream continues unbroken across fixed
        // patterns.
        std::size_t i = 0;
        const std::size_t bits = codewords.size() * 8;
        for (int right = size_ - 1; right >= 1; right -= 2) {
            // From here the pairs are 5-4, 3-2 and 1-0, so column 6 is never part of a pair.
            if (right == 6) right = 5;
            // The first pair goes up and the direction alternates, also across the shift at column
            // 6: right = 8 goes up, 5 down, 3 up, 1 down.
            const bool upward = ((right + 1) & 2) == 0;
            for (int step = 0; step < size_; ++step) {
                const int y = upward ? size_ - 1 - step : step;
                for (int dx = 0; dx < 2; ++dx) {
                    const int x = right - dx;
                    if (IsFixed(x, y)) continue;
                    if (i < bits) dark_[Index(x, y)] = (codewords[i / 8] >> (7 - i % 8)) & 1;
                    ++i;
                }
            }
        }
    }

    // Flips modules, so a second call would mix two masks; start each mask from an unmasked copy.
    // Left-over modules are masked too.
    void ApplyMask(int mask) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x)
                if (!IsFixed(x, y) && qr::MaskDarkens(mask, x, y)) dark_[Index(x, y)] ^= 1;
    }

    const std::vector<std::uint8_t>& Dark() const { return dark_; }
    int Size() const { return size_; }

private:
    std::size_t Cells() const { return static_cast<std::size_t>(size_) * size_; }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * size_ + x; }
    bool IsFixed(int x, int y) const { return fixed_[Index(x, y)] != 0; }
    void Set(int x, int y, bool dark) {
        dark_[Index(x, y)] = dark ? 1 : 0;
        fixed_[Index(x, y)] = 1;
    }
    // A finder centred at (cx, cy) with its light separator, clipped to the symbol.
    void Finder(int cx, int cy) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= size_ || y >= size_) continue;
                // Distance from the centre in square rings: 0 and 1 are the dark core, 2 is light,
                // 3 the dark frame, 4 the separator.
                const int ring = std::max(std::abs(dx), std::abs(dy));
                Set(x, y, ring != 2 && ring != 4);
            }
    }
    // Needs no clipping: centres run from 6 to size_ - 7, so two modules either way stay inside.
    void Alignment(int cx, int cy) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                Set(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }

    // Has to stay declared before the vectors, whose initialisers call Cells() and so read it.
    int size_;
    std::vector<std::uint8_t> dark_;
    // Nonzero where Set has drawn; Place and ApplyMask leave those modules alone.
    std::vector<std::uint8_t> fixed_;
};

}  // namespace

QRCode::QRCode(int version, Ecc ecc) : version_(version), ecc_(ecc), size_(4 * version + 17) {}

int QRCode::ByteCapacity(int version, Ecc ecc) {
    if (version < kMinVersion || version > kMaxVersion) return 0;
    // Version 1 at L: 19 * 8 - 4 - 8 = 140 bits, so 17 whole bytes.
    const int bits = qr::DataCodewords(version, ecc) * 8 - 4 - (version <= 9 ? 8 : 16);
    return bits / 8;
}

std::optional<QRCode> QRCode::EncodeText(std::string_view text, Ecc ecc, int minVersion, int mask) {
    if (minVersion < kMinVersion || minVersion > kMaxVersion || mask < -1 || mask > 7 ||
        static_cast<int>(ecc) < 0 || static_cast<int>(ecc) > 3)
        return std::nullopt;
    int version = minVersion;
    // 20 bytes at L pass over version 1, which holds 17, and settle on version 2, which holds 32.
    // Empty text takes minVersion.
    while (version <= kMaxVersion &&
           static_cast<std::size_t>(ByteCapacity(version, ecc)) < text.size())
        ++version;
    if (version > kMaxVersion) return std::nullopt;

    Layout layout(version);
    layout.Place(qr::Interleave(qr::DataCodewordsFor(text, version, ecc), version, ecc));

    QRCode code(version, ecc);
    int best = std::numeric_limits<int>::max();
    for (int m = 0; m < 8; ++m) {
        if (mask >= 0 && m != mask) continue;
        // Copied from the unmasked layout, so that masks do not add up.
        Layout tried = layout;
        tried.ApplyMask(m);
        // Written before scoring, because the format modules count towards the penalty as well.
        tried.Format(ecc, m);
        // A forced mask scores 0, below the starting `best`, so it is taken without computing a
        // penalty.
        const int penalty = mask >= 0 ? 0 : qr::Penalty(tried.Dark(), tried.Size());
        // Strictly less, so of two masks with equal scores the lower number wins.
        if (penalty < best) {
            best = penalty;
            code.mask_ = m;
            code.dark_ = tried.Dark();
        }
    }
    return code;
}

bool QRCode::IsDark(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return false;
    return dark_[static_cast<std::size_t>(y) * size_ + x] != 0;
}

std::vector<std::uint8_t> QRCode::ToPixels(int moduleSize, int border) const {
    if (moduleSize < 1 || border < 0) return {};
    const int side = PixelSide(moduleSize, border);
    const std::size_t rowBytes = static_cast<std::size_t>(side) * 4;
    // Starts as opaque white, so only dark modules need drawing and the border is already done.
    // Version 1 at 20 pixels a module with border 4 has a side of (21 + 8) * 20 = 580.
    std::vector<std::uint8_t> rgba(rowBytes * side, 0xFF);
    // Each row of modules is drawn once and copied down its pixel rows.
    for (int y = 0; y < size_; ++y) {
        std::uint8_t* first = &rgba[rowBytes * static_cast<std::size_t>((y + border) * moduleSize)];
        for (int x = 0; x < size_; ++x) {
            if (!IsDark(x, y)) continue;
            std::uint8_t* pixel = first + static_cast<std::size_t>((x + border) * moduleSize) * 4;
            // Only red, green and blue are cleared; the alpha byte stays 0xFF.
            for (int k = 0; k < moduleSize; ++k, pixel += 4) pixel[0] = pixel[1] = pixel[2] = 0;
        }
        for (int k = 1; k < moduleSize; ++k) std::memcpy(first + rowBytes * k, first, rowBytes);
    }
    return rgba;
}

engine::SpriteHandle QRCode::ToPicture(engine::SpriteLibrary& sprites, std::string_view name,
                                       int moduleSize, int border) const {
    std::vector<std::uint8_t> rgba = ToPixels(moduleSize, border);
    // ToPixels returns nothing for a module size below 1 or a negative border, and the library is
    // then not called.
    if (rgba.empty()) return {};
    const int side = PixelSide(moduleSize, border);
    return sprites.SetPixels(name, side, side, std::move(rgba), false);
}

}  // namespace yondo
