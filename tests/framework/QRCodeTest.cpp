/*
 * Checks the QR encoder from its arithmetic up to the finished picture. The first tests compare
 * the helpers in yondo::qr with fixed answers: format and version words, capacities, Reed-Solomon
 * codewords, data codewords and mask penalties. The symbol tests then encode whole texts and pass
 * several of the results to ReadBack, which undoes mask, placement and block interleaving and
 * hands back the text for comparison. ReadBack takes its tables and field arithmetic from those
 * same helpers, so its verdict rests on the fixed answers holding. The tests share no state beyond
 * the constant list of levels.
 */
#include "framework/qr/QRCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using yondo::QRCode;
using Ecc = yondo::QRCode::Ecc;
namespace qr = yondo::qr;

// The order matters: the capacity test pairs positions 0 to 3 here with the columns of its bytes
// table.
constexpr Ecc kLevels[] = {Ecc::L, Ecc::M, Ecc::Q, Ecc::H};

// The level's numeric value picks the letter, so the enumerators have to run L, M, Q, H from 0 to
// 3; a larger value would index past the array.
const char* Name(Ecc ecc) {
    static const char* names[] = {"L", "M", "Q", "H"};
    return names[static_cast<int>(ecc)];
}

// [SECTION] known answers

TEST(QRCodeTables, FormatWordsForEveryLevelAndMask) {
    // The 15-bit format words as the standard lists them, mask 0 to 7.
    const std::vector<std::pair<Ecc, std::vector<const char*>>> words = {
        {Ecc::L,
         {"111011111000100", "111001011110011", "111110110101010", "111100010011101",
          "110011000101111", "110001100011000", "110110001000001", "110100101110110"}},
        {Ecc::M,
         {"101010000010010", "101000100100101", "101111001111100", "101101101001011",
          "100010111111001", "100000011001110", "100111110010111", "100101010100000"}},
        {Ecc::Q,
         {"011010101011111", "011000001101000", "011111100110001", "011101000000110",
          "010010010110100", "010000110000011", "010111011011010", "010101111101101"}},
        {Ecc::H,
         {"001011010001001", "001001110111110", "001110011100111", "001100111010000",
          "000011101100010", "000001001010101", "000110100001100", "000100000111011"}},
    };
    for (const auto& [ecc, byMask] : words)
        for (int mask = 0; mask < 8; ++mask)
            EXPECT_EQ(qr::FormatBits(ecc, mask), std::stoul(byMask[mask], nullptr, 2))
                << Name(ecc) << mask;
}

// A version word has 18 bits, the version in the top six and twelve check bits below: 0x07C94 >>
// 12 is 7 and 0x28C69 >> 12 is 0x28, or 40. The cases start at 7 because smaller symbols carry no
// version word.
TEST(QRCodeTables, VersionWords) {
    const std::pair<int, std::uint32_t> words[] = {
        {7, 0x07C94}, {8, 0x085BC}, {9, 0x09A99}, {21, 0x15683}, {40, 0x28C69}};
    for (auto [version, word] : words) EXPECT_EQ(qr::VersionBits(version), word) << version;
}

TEST(QRCodeTables, ByteCapacitiesCodewordsAndAlignment) {
    struct Case {
        int version;
        int total;     // codewords
        int bytes[4];  // byte-mode capacity at L, M, Q, H
        std::vector<int> centres;
    };
    // Worked for 1-L: 26 codewords less 7 check codewords leave 19, or 152 bits; 4 mode bits and 8
    // count bits leave 140, which is 17 whole bytes. Version 32 has a first gap of 28 between
    // centres and then gaps of 26, so even spacing cannot be assumed.
    const Case cases[] = {
        {1, 26, {17, 14, 11, 7}, {}},
        {2, 44, {32, 26, 20, 14}, {6, 18}},
        {7, 196, {154, 122, 86, 64}, {6, 22, 38}},
        {10, 346, {271, 213, 151, 119}, {6, 28, 50}},
        {14, 581, {458, 362, 258, 194}, {6, 26, 46, 66}},
        {32, 2465, {1952, 1538, 1112, 842}, {6, 34, 60, 86, 112, 138}},
        {36, 3034, {2431, 1911, 1351, 1051}, {6, 24, 50, 76, 102, 128, 154}},
        {40, 3706, {2953, 2331, 1663, 1273}, {6, 30, 58, 86, 114, 142, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(qr::TotalCodewords(c.version), c.total);
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(QRCode::ByteCapacity(c.version, kLevels[level]), c.bytes[level])
                << Name(kLevels[level]);
        EXPECT_EQ(qr::AlignmentCentres(c.version), c.centres);
    }
    // Every version leaves room for data at every level.
    for (int version = 1; version <= 40; ++version)
        for (Ecc ecc : kLevels)
            EXPECT_GT(qr::DataCodewords(version, ecc), 0) << version << Name(ecc);
}

TEST(QRCodeReedSolomon, FieldGeneratorsAndCodewords) {
    EXPECT_EQ(qr::GfMultiply(0x80, 2), 0x1D);  // x^8 folds back through the field polynomial
    EXPECT_EQ(qr::GfMultiply(0x1D, 2), 0x3A);
    EXPECT_EQ(qr::GfMultiply(0, 0x37), 0);
    EXPECT_EQ(qr::Generator(7), (std::vector<std::uint8_t>{1, 127, 122, 154, 164, 11, 68, 117}));
    // Every generator vanishes at a^0 .. a^(degree-1).
    for (int degree : {7, 10, 13, 17, 18, 22, 26, 30}) {
        const std::vector<std::uint8_t> g = qr::Generator(degree);
        ASSERT_EQ(g.size(), static_cast<std::size_t>(degree + 1));
        std::uint8_t root = 1;
        // Evaluates the polynomial by Horner's rule, highest coefficient first, while root steps
        // through the powers of a = 2. For degree 7 and root 1 the coefficients are simply XORed,
        // and value runs 1, 126, 4, 158, 58, 49, 117, 0.
        for (int i = 0; i < degree; ++i, root = qr::GfMultiply(root, 2)) {
            std::uint8_t value = 0;
            for (std::uint8_t coefficient : g) value = qr::GfMultiply(value, root) ^ coefficient;
            EXPECT_EQ(value, 0) << degree << " at a^" << i;
        }
    }
    // The data codewords of "HELLO WORLD" in a 1-M symbol and their ten check codewords.
    const std::vector<std::uint8_t> data = {32, 91, 11,  120, 209, 114, 220, 77,
                                            67, 64, 236, 17,  236, 17,  236, 17};
    EXPECT_EQ(qr::ErrorCorrection(data, 10),
              (std::vector<std::uint8_t>{196, 35, 39, 119, 235, 215, 231, 226, 93, 23}));
}

TEST(QRCodeCodewords, AShortTextInByteMode) {
    // 0100 mode, 00000101 count, the five bytes, 0000 end: seven codewords, then pads.
    EXPECT_EQ(qr::DataCodewordsFor("hello", 1, Ecc::L),
              (std::vector<std::uint8_t>{0x40, 0x56, 0x86, 0x56, 0xC6, 0xC6, 0xF0, 0xEC, 0x11, 0xEC,
                                         0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11}));
    // From version 10 the count takes 16 bits.
    const std::vector<std::uint8_t> wide = qr::DataCodewordsFor("A", 10, Ecc::H);
    // Stops the test before begin() + 4 could pass the end. The expected bytes are 0100, sixteen
    // count bits holding 1, 0x41 for the letter and 0000, cut into eights.
    ASSERT_GE(wide.size(), 4u);
    EXPECT_EQ((std::vector<std::uint8_t>(wide.begin(), wide.begin() + 4)),
              (std::vector<std::uint8_t>{0x40, 0x00, 0x14, 0x10}));
    // A text that fills the symbol leaves no room for the end bits or pads.
    EXPECT_EQ(qr::DataCodewordsFor(std::string(17, 'x'), 1, Ecc::L).size(), 19u);
    // Seventeen bytes take 4 + 8 + 136 = 148 of the 152 bits in a 1-L symbol; eighteen would take
    // 156. A text that does not fit is answered with an empty vector.
    EXPECT_TRUE(qr::DataCodewordsFor(std::string(18, 'x'), 1, Ecc::L).empty());
}

TEST(QRCodePenalty, EachRuleOnASmallSquare) {
    struct Case {
        const char* what;
        int size;
        std::vector<const char*> rows;
        int penalty;
    };
    // A run scores 3 for five modules and 1 for each further one, so the finder's four outer edges
    // give 5 each and the four light runs of five give 3 each: 20 + 12 = 32. Its 1011101 lines
    // span the whole square, so their 40 points per side depend on the area outside counting as
    // light. 33 of 49 is 67.3 percent dark, three full steps of 5 away from one half, hence 30.
    const Case cases[] = {
        // 10 runs of five (30), 16 boxes (48), no dark at all (100).
        {"all light", 5, {"00000", "00000", "00000", "00000", "00000"}, 178},
        {"checkerboard", 6, {"101010", "010101", "101010", "010101", "101010", "010101"}, 0},
        // Runs 32, four dark boxes 12, six finder rows and columns light on both
        // sides 480, 33 of 49 dark 30.
        {"a finder",
         7,
         {"1111111", "1000001", "1011101", "1011101", "1011101", "1000001", "1111111"},
         554},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> dark;
        for (const char* row : c.rows)
            for (const char* cell = row; *cell; ++cell) dark.push_back(*cell == '1');
        EXPECT_EQ(qr::Penalty(dark, c.size), c.penalty) << c.what;
    }
}

// [SECTION] reading a symbol back

// Reads a symbol as a reader would, without correcting errors: the format word,
// the mask taken off, the codewords in placement order, the blocks put back
// together and checked against their Reed-Solomon codewords, then the byte-mode
// text. Fails the test where the symbol does not hold together.
std::string ReadBack(const QRCode& code) {
    const int size = code.GetSize();
    // Inverts size = 17 + 4 * version: 21 gives 1 and 177 gives 40.
    const int version = (size - 17) / 4;
    auto dark = [&](int x, int y) { return code.IsDark(x, y); };

    // Format word, both copies.
    std::uint32_t first = 0, second = 0;
    // The first copy bends round the top left finder. Bits 0 to 5 run down column 8, bits 6 to 8
    // step over the timing lines in row 6 and column 6, and bits 9 to 14 run left along row 8 from
    // x = 5 to x = 0.
    for (int i = 0; i <= 5; ++i) first |= std::uint32_t{dark(8, i)} << i;
    first |= std::uint32_t{dark(8, 7)} << 6 | std::uint32_t{dark(8, 8)} << 7 |
             std::uint32_t{dark(7, 8)} << 8;
    for (int i = 9; i < 15; ++i) first |= std::uint32_t{dark(14 - i, 8)} << i;
    // The second copy is split: bits 0 to 7 run left from the right edge, bits 8 to 14 run down
    // from y = size - 7. The module at (8, size - 8) belongs to neither half; it is the one that
    // stays dark.
    for (int i = 0; i < 8; ++i) second |= std::uint32_t{dark(size - 1 - i, 8)} << i;
    for (int i = 8; i < 15; ++i) second |= std::uint32_t{dark(8, size - 15 + i)} << i;
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, qr::FormatBits(code.GetEcc(), code.GetMask()));
    // Below the two level bits, bits 10 to 12 hold the mask once the constant XOR is taken off.
    // For L with mask 1 the word is 0x72F3; XOR 0x5412 gives 0x26E1, shifted by ten that is 9, and
    // & 7 leaves 1.
    const int mask = static_cast<int>((first ^ 0x5412) >> 10) & 7;

    // Which modules the patterns and information take.
    std::vector<std::vector<bool>> fixed(size, std::vector<bool>(size, false));
    auto take = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) fixed[y][x] = true;
    };
    // Each corner area covers a finder, its light separator and the format bits beside it; the
    // bottom left one also takes in the dark module. Areas may overlap, since marking a module
    // twice changes nothing.
    take(0, 0, 9, 9);
    take(size - 8, 0, 8, 9);
    take(0, size - 8, 9, 8);
    take(6, 0, 1, size);
    take(0, 6, size, 1);
    const std::vector<int> centres = qr::AlignmentCentres(version);
    // Every pair of centres is a candidate. Version 7 has size 45 and centres 6, 22 and 38, so
    // nine pairs less the three in the finder corners leave six. Version 1 has no centres and the
    // loops do nothing.
    for (int cy : centres)
        for (int cx : centres)
            if ((cx > 8 || cy > 8) && (cx > 8 || cy < size - 9) && (cx < size - 9 || cy > 8))
                take(cx - 2, cy - 2, 5, 5);  // all but the three under the finders
    if (version >= 7) {
        take(size - 11, 0, 3, 6);
        take(0, size - 11, 6, 3);
    }

    // Codewords, right to left in pairs of columns, up then down.
    const auto flips = [mask](int x, int y) {
        // True means that the mask inverted this module, with x as the column and y as the row. In
        // case 5 both remainders must be 0, so x * y has to be a multiple of 6.
        switch (mask) {
            case 0:
                return (x + y) % 2 == 0;
            case 1:
                return y % 2 == 0;
            case 2:
                return x % 3 == 0;
            case 3:
                return (x + y) % 3 == 0;
            case 4:
                return (y / 2 + x / 3) % 2 == 0;
            case 5:
                return x * y % 2 + x * y % 3 == 0;
            case 6:
                return (x * y % 2 + x * y % 3) % 2 == 0;
            default:
                return ((x + y) % 2 + x * y % 3) % 2 == 0;
        }
    };
    std::vector<std::uint8_t> stream;
    int bit = 0;
    bool up = true;
    // Column 6 is all timing, so the pair that would start there moves one to the left. The pairs
    // then end 5-4, 3-2, 1-0; without the step they would be 6-5, 4-3, 2-1 and column 0 would
    // never be read.
    for (int right = size - 1; right > 0; right -= 2, up = !up) {
        if (right == 6) --right;
        for (int k = 0; k < size; ++k) {
            const int y = up ? size - 1 - k : k;
            for (int x = right; x >= right - 1; --x) {
                // A fixed module uses up no bit, so a codeword can continue on the far side of a
                // pattern.
                if (fixed[y][x]) continue;
                if (bit % 8 == 0) stream.push_back(0);
                if (dark(x, y) != flips(x, y)) stream.back() |= 0x80 >> (bit % 8);
                ++bit;
            }
        }
    }
    // Some versions have a few modules left over after the last codeword. Version 2 has 359 free
    // modules, which is 44 codewords and 7 spare bits, so the stream holds 45 bytes and the last
    // is cut off.
    const std::size_t total = static_cast<std::size_t>(qr::TotalCodewords(version));
    EXPECT_GE(stream.size(), total);
    stream.resize(total);

    // Blocks: data codewords dealt round first, check codewords after.
    const Ecc ecc = code.GetEcc();
    const int blocks = qr::BlockCount(version, ecc);
    const int check = qr::EccPerBlock(version, ecc);
    // When the codewords do not divide evenly, the last blocks each take one more data codeword.
    // For 10-H, 346 codewords in 8 blocks with 28 check codewords each give 346 % 8 = 2 long
    // blocks and 43 - 28 = 15 data codewords in a short one.
    const int longOnes = static_cast<int>(total) % blocks;
    const int shortData = static_cast<int>(total) / blocks - check;
    std::vector<std::vector<std::uint8_t>> block(blocks);
    std::size_t at = 0;
    // The extra round at i == shortData serves the long blocks alone. In 10-H rounds 0 to 14 visit
    // all eight blocks and round 15 only blocks 6 and 7, so 122 data codewords are dealt before
    // the check codewords start.
    for (int i = 0; i <= shortData; ++i)
        for (int b = 0; b < blocks; ++b)
            if (i < shortData || b >= blocks - longOnes) block[b].push_back(stream[at++]);
    for (int i = 0; i < check; ++i)
        for (int b = 0; b < blocks; ++b) block[b].push_back(stream[at++]);
    std::vector<std::uint8_t> data;
    for (int b = 0; b < blocks; ++b) {
        // A codeword of the code vanishes at a^0 .. a^(check-1).
        std::uint8_t root = 1;
        for (int i = 0; i < check; ++i, root = qr::GfMultiply(root, 2)) {
            std::uint8_t value = 0;
            for (std::uint8_t c : block[b]) value = qr::GfMultiply(value, root) ^ c;
            EXPECT_EQ(value, 0) << "block " << b << " syndrome " << i;
        }
        // Dropping the check codewords and joining the blocks in order restores the sequence the
        // encoder split up.
        data.insert(data.end(), block[b].begin(), block[b].end() - check);
    }

    // Byte mode: 0100, the count, the bytes.
    auto bitAt = [&](std::size_t i) { return (data[i / 8] >> (7 - i % 8)) & 1; };
    // Takes n bits, highest first, and moves i past them, so successive calls walk through mode,
    // count and text.
    auto read = [&](std::size_t& i, int n) {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = v << 1 | bitAt(i++);
        return v;
    };
    std::size_t i = 0;
    EXPECT_EQ(read(i, 4), 0b0100u);
    const std::uint32_t count = read(i, version <= 9 ? 8 : 16);
    std::string text;
    // The second condition keeps a damaged count from reading past the data; the text then comes
    // back short and the caller's comparison fails.
    for (std::uint32_t k = 0; k < count && i + 8 <= data.size() * 8; ++k)
        text += static_cast<char>(read(i, 8));
    return text;
}

// [SECTION] symbols

TEST(QRCodeSymbol, TextsReadBackAtEveryLevel) {
    // The address is 102 bytes long. 7-Q holds 86, so level Q needs version 8, and 10-H holds 119.
    const std::string url =
        "https://tubesort.example/ucenter/user/reset_password.html?appid=20931&device=desktop"
        "-0a1b2c3d&lang=zht";
    struct Case {
        std::string text;
        Ecc ecc;
        int version;  // expected
    };
    // Sizes count UTF-8 bytes, not characters: the Chinese text with its emoji is 41 bytes. The
    // last two cases fill version 40 exactly, and the 0xFF bytes show that a text need not be
    // valid UTF-8.
    const Case cases[] = {
        {"", Ecc::L, 1},
        {"hello", Ecc::M, 1},
        {"HELLO WORLD", Ecc::H, 2},
        {url, Ecc::L, 5},
        {url, Ecc::M, 6},
        {url, Ecc::Q, 8},
        {url, Ecc::H, 10},
        {"金币翻倍，連續簽到第七天 🎉", Ecc::Q, 4},
        {std::string(2953, 'z'), Ecc::L, 40},
        {std::string(1273, '\xFF'), Ecc::H, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.ecc)) + " " + std::to_string(c.text.size()) + " bytes");
        const std::optional<QRCode> code = QRCode::EncodeText(c.text, c.ecc);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->GetVersion(), c.version);
        EXPECT_EQ(code->GetSize(), 17 + 4 * c.version);
        EXPECT_EQ(ReadBack(*code), c.text);
    }
}

TEST(QRCodeSymbol, TheSmallestVersionThatHoldsTheTextAndNoneTooLong) {
    for (Ecc ecc : kLevels) {
        // 9 and 10 lie on either side of the step from an 8-bit to a 16-bit count, where the
        // capacity has to be worked out anew for the next version.
        for (int version : {1, 9, 10, 26, 40}) {
            SCOPED_TRACE(std::string(Name(ecc)) + std::to_string(version));
            const int capacity = QRCode::ByteCapacity(version, ecc);
            EXPECT_EQ(QRCode::EncodeText(std::string(capacity, 'a'), ecc)->GetVersion(), version);
            const std::optional<QRCode> over =
                QRCode::EncodeText(std::string(capacity + 1, 'a'), ecc);
            if (version == 40) {
                EXPECT_FALSE(over.has_value());
            } else {
                ASSERT_TRUE(over.has_value());
                EXPECT_EQ(over->GetVersion(), version + 1);
            }
        }
    }
    // A larger version on request; arguments out of range give nothing.
    EXPECT_EQ(QRCode::EncodeText("a", Ecc::L, 12)->GetVersion(), 12);
    EXPECT_EQ(ReadBack(*QRCode::EncodeText("a", Ecc::L, 12)), "a");
    EXPECT_FALSE(QRCode::EncodeText("a", Ecc::L, 0));
    EXPECT_FALSE(QRCode::EncodeText("a", Ecc::L, 41));
    EXPECT_FALSE(QRCode::EncodeText("a", Ecc::L, 1, 8));
    EXPECT_FALSE(QRCode::EncodeText("a", static_cast<Ecc>(4)));
}

TEST(QRCodeSymbol, FindersTimingAndTheDarkModuleInEveryVersion) {
    const char* finder[] = {"1111111", "1000001", "1011101", "1011101",
                            "1011101", "1000001", "1111111"};
    for (int version = 1; version <= 40; ++version) {
        SCOPED_TRACE(version);
        // One byte fits at M in every version, so the requested minimum is also the version
        // produced.
        const QRCode code = *QRCode::EncodeText("x", Ecc::M, version);
        const int n = code.GetSize();
        const std::pair<int, int> corners[] = {{0, 0}, {n - 7, 0}, {0, n - 7}};
        for (auto [x0, y0] : corners) {
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x)
                    ASSERT_EQ(code.IsDark(x0 + x, y0 + y), finder[y][x] == '1') << x << "," << y;
            // The separator around it is light.
            for (int k = -1; k <= 7; ++k) {
                // For a finder at the edge some of these coordinates are -1 or n, so IsDark has to
                // answer light outside the symbol.
                EXPECT_FALSE(code.IsDark(x0 - 1, y0 + k));
                EXPECT_FALSE(code.IsDark(x0 + 7, y0 + k));
                EXPECT_FALSE(code.IsDark(x0 + k, y0 - 1));
                EXPECT_FALSE(code.IsDark(x0 + k, y0 + 7));
            }
        }
        // Alignment patterns that lie on a timing line do not disturb it: around centre 22 their
        // middle row is dark at 20, 22 and 24, the same even positions.
        for (int k = 8; k < n - 8; ++k) {
            EXPECT_EQ(code.IsDark(k, 6), k % 2 == 0) << k;
            EXPECT_EQ(code.IsDark(6, k), k % 2 == 0) << k;
        }
        EXPECT_TRUE(code.IsDark(8, n - 8));
        if (version >= 7) {
            std::uint32_t right = 0, below = 0;
            // The two blocks mirror each other across the diagonal. Bit 4 sits at (n - 10, 1) in
            // the right one and at (1, n - 10) in the lower one.
            for (int i = 0; i < 18; ++i) {
                right |= std::uint32_t{code.IsDark(n - 11 + i % 3, i / 3)} << i;
                below |= std::uint32_t{code.IsDark(i / 3, n - 11 + i % 3)} << i;
            }
            EXPECT_EQ(right, qr::VersionBits(version));
            EXPECT_EQ(below, qr::VersionBits(version));
        }
    }
}

TEST(QRCodeSymbol, TheMaskWithTheLowestPenaltyIsChosen) {
    for (const char* text : {"hello", "https://tubesort.example/p?id=1", "0000000000000000"}) {
        const QRCode best = *QRCode::EncodeText(text, Ecc::Q);
        // Scores the finished symbol, format bits included, in the row by row layout that Penalty
        // takes.
        auto penalty = [](const QRCode& code) {
            std::vector<std::uint8_t> dark;
            for (int y = 0; y < code.GetSize(); ++y)
                for (int x = 0; x < code.GetSize(); ++x) dark.push_back(code.IsDark(x, y));
            return qr::Penalty(dark, code.GetSize());
        };
        // If the encoder settled on mask 3, masks 0 to 2 must score strictly worse, while 3 to 7
        // may equal it.
        for (int mask = 0; mask < 8; ++mask) {
            const QRCode forced = *QRCode::EncodeText(text, Ecc::Q, 1, mask);
            EXPECT_EQ(forced.GetMask(), mask);
            EXPECT_EQ(ReadBack(forced), text) << mask;
            // Ties go to the lower mask.
            if (mask < best.GetMask())
                EXPECT_GT(penalty(forced), penalty(best)) << text << " mask " << mask;
            else
                EXPECT_GE(penalty(forced), penalty(best)) << text << " mask " << mask;
        }
    }
}

TEST(QRCodePicture, BlackModulesOnWhiteWithAQuietZone) {
    const QRCode code = *QRCode::EncodeText("https://tubesort.example", Ecc::L);
    const int k = 3;
    const std::vector<std::uint8_t> rgba = code.ToPixels(k);
    // The 24-byte text gives version 2 with 25 modules. Four light modules on each side make 33,
    // and at 3 pixels per module the side is 99.
    const int side = code.PixelSide(k);
    ASSERT_EQ(side, (code.GetSize() + 8) * k);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(side) * side * 4);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
        EXPECT_EQ(p[3], 255);
        EXPECT_TRUE((p[0] == 0 && p[1] == 0 && p[2] == 0) ||
                    (p[0] == 255 && p[1] == 255 && p[2] == 255));
        return p[0] == 0;
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The zone is 12 pixels wide here. Pixel 12 maps to module 12 / 3 - 4 = 0, and pixel
            // 86, the last before the far zone, to module 24.
            const bool zone = x < 4 * k || y < 4 * k || x >= side - 4 * k || y >= side - 4 * k;
            const bool expected = !zone && code.IsDark(x / k - 4, y / k - 4);
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
    EXPECT_TRUE(code.ToPixels(0).empty());
    // The second argument is the width of the quiet zone in modules; with 0 and one pixel per
    // module the picture is the bare symbol.
    EXPECT_EQ(code.ToPixels(1, 0).size(),
              static_cast<std::size_t>(code.GetSize()) * code.GetSize() * 4);

    // The picture is registered under the name passed in, so looking that name up yields the same
    // handle. At 20 pixels per module its width is 33 * 20 = 660.
    engine::SpriteLibrary sprites("");
    const engine::SpriteHandle made = code.ToPicture(sprites, "QRCode", 20);
    ASSERT_TRUE(made);
    EXPECT_EQ(sprites.GetPixels("QRCode"), made);
    EXPECT_EQ(sprites.NativeSize(made).x, static_cast<float>(code.PixelSide(20)));
}

}  // namespace
