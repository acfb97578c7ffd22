// Texts turned into QR codes (web addresses from the in-house advert service, the
// login pages). Any bytes, at any level, version floor and mask: the text is
// refused exactly when version 40 cannot hold it; otherwise the symbol is the
// smallest version from the floor that holds it, has the asked mask, its side
// and its fixed dark module, and draws to a picture of the promised size.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "framework/qr/QRCode.h"

using fuzzsupport::Check;
using yondo::QRCode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto ecc = static_cast<QRCode::Ecc>(data[0] & 3);
    const int minVersion = 1 + (data[0] >> 2) % 40;
    const int mask = static_cast<int>(data[1] % 9) - 1;  // -1 picks
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const auto code = QRCode::EncodeText(text, ecc, minVersion, mask);
    const bool fits = text.size() <= static_cast<std::size_t>(QRCode::ByteCapacity(40, ecc));
    Check(code.has_value() == fits);
    if (!code) return 0;
    const int version = code->GetVersion();
    Check(version >= minVersion);
    Check(text.size() <= static_cast<std::size_t>(QRCode::ByteCapacity(version, ecc)));
    Check(version == minVersion ||
          text.size() > static_cast<std::size_t>(QRCode::ByteCapacity(version - 1, ecc)));
    Check(mask < 0 || code->GetMask() == mask);
    Check(code->GetSize() == 17 + 4 * version);
    Check(code->IsDark(8, code->GetSize() - 8));
    Check(!code->IsDark(-1, 0) && !code->IsDark(0, code->GetSize()));
    const int side = code->PixelSide(2, 1);
    Check(code->ToPixels(2, 1).size() == static_cast<std::size_t>(side) * side * 4);
    return 0;
}
