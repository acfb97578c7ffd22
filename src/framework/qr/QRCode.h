#pragma once
// QR code symbols (ISO/IEC 18004, model 2) for texts such as web addresses: the
// text's bytes in byte mode, versions 1 to 40, error correction L, M, Q or H,
// Reed-Solomon over GF(256), the mask with the lowest penalty, format and version
// information. The result is the square of modules; ToPixels and ToPicture draw it
// black on white with a light border (the quiet zone).
//
//   std::optional<QRCode> code = QRCode::EncodeText(url, QRCode::Ecc::L);
//   if (code) image->SetTexture(code->ToPicture(sprites, "QRCode", 20));
//
// The pieces of the encoding (the code tables, the Reed-Solomon step, the format
// and version words) are in namespace qr below, for the tests.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace yondo {

class QRCode {
public:
    // Error correction: about 7 %, 15 %, 25 % and 30 % of the symbol may be lost.
    enum class Ecc { L = 0, M = 1, Q = 2, H = 3 };
    static constexpr int kMinVersion = 1;
    static constexpr int kMaxVersion = 40;
    // Light modules around the symbol that readers need, in modules.
    static constexpr int kQuietZone = 4;

    // `text`'s bytes (UTF-8 as given) in the smallest version from `minVersion` that
    // holds them at `ecc`; `mask` 0 to 7 forces that mask, -1 picks the best. Empty
    // when the text does not fit in version 40 or an argument is out of range.
    static std::optional<QRCode> EncodeText(std::string_view text, Ecc ecc = Ecc::L,
                                            int minVersion = kMinVersion, int mask = -1);
    // The most bytes a version holds at `ecc` in byte mode.
    static int ByteCapacity(int version, Ecc ecc);

    int GetVersion() const { return version_; }
    Ecc GetEcc() const { return ecc_; }
    int GetMask() const { return mask_; }
    // Modules on a side: 17 + 4 x version.
    int GetSize() const { return size_; }
    // Whether the module at column x, row y (from the top-left) is dark; outside the
    // symbol every module is light.
    bool IsDark(int x, int y) const;

    // The symbol with its quiet zone, `moduleSize` pixels a module: RGBA bytes,
    // rows top-down, a side of (size + 2 x border) x moduleSize pixels.
    std::vector<std::uint8_t> ToPixels(int moduleSize, int border = kQuietZone) const;
    int PixelSide(int moduleSize, int border = kQuietZone) const {
        return (size_ + 2 * border) * moduleSize;
    }
    // The same as a picture made under `name` (replacing one of that name), drawn
    // with hard edges. Null when the library refuses it.
    engine::SpriteHandle ToPicture(engine::SpriteLibrary& sprites, std::string_view name,
                                   int moduleSize, int border = kQuietZone) const;

private:
    QRCode(int version, Ecc ecc);

    int version_;
    Ecc ecc_;
    int mask_ = 0;
    int size_;
    std::vector<std::uint8_t> dark_;  // size_ x size_, row by row
};

namespace qr {

// Codewords of a symbol of `version`: data and error correction together.
int TotalCodewords(int version);
// Data codewords of a symbol at `ecc`.
int DataCodewords(int version, QRCode::Ecc ecc);
// Error correction codewords in each block, and the number of blocks.
int EccPerBlock(int version, QRCode::Ecc ecc);
int BlockCount(int version, QRCode::Ecc ecc);
// Centre rows (and columns) of the alignment patterns; none for version 1.
std::vector<int> AlignmentCentres(int version);

// GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1.
std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b);
// The generator polynomial (x - a^0)(x - a^1)...(x - a^(degree-1)), highest power
// first, its leading 1 included.
std::vector<std::uint8_t> Generator(int degree);
// The `degree` error correction codewords of `data`.
std::vector<std::uint8_t> ErrorCorrection(const std::vector<std::uint8_t>& data, int degree);

// The data codewords for `text` in byte mode at `version` and `ecc`: mode, count,
// bytes, terminator and pad codewords. Empty when the text does not fit.
std::vector<std::uint8_t> DataCodewordsFor(std::string_view text, int version, QRCode::Ecc ecc);
// Data and error correction codewords interleaved block by block, in the order
// they are placed.
std::vector<std::uint8_t> Interleave(const std::vector<std::uint8_t>& data, int version,
                                     QRCode::Ecc ecc);

// The 15-bit format word (level and mask with its BCH bits, masked with 0x5412)
// and the 18-bit version word (version 7 up).
std::uint32_t FormatBits(QRCode::Ecc ecc, int mask);
std::uint32_t VersionBits(int version);

// Whether mask pattern `mask` darkens the module at column x, row y.
bool MaskDarkens(int mask, int x, int y);
// The standard's penalty score of a square of modules (row by row, 1 = dark).
int Penalty(const std::vector<std::uint8_t>& dark, int size);

}  // namespace qr

}  // namespace yondo
