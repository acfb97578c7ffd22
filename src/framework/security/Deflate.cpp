#include "framework/security/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace yondo {

namespace {
// Negative window bits select a raw stream in zlib.
constexpr int kRawWindowBits = -15;
constexpr size_t kChunk = 64 * 1024;
}  // namespace

Bytes Deflate::Compress(ByteView data) {
    // One zlib call takes at most 4 GiB; more would be cut short without a word.
    if (data.size() > UINT_MAX) throw std::length_error("Deflate::Compress: input over 4 GiB");
    z_stream z{};
    [[maybe_unused]] int rc =
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY);
    assert(rc == Z_OK && "deflateInit2 failed");
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // deflateBound is enough for one Z_FINISH call.
    rc = deflate(&z, Z_FINISH);
    assert(rc == Z_STREAM_END && "deflate did not finish within deflateBound");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::optional<Bytes> Deflate::Inflate(ByteView stream, size_t maxOutput) {
    if (stream.size() > UINT_MAX) return std::nullopt;
    maxOutput = std::min(maxOutput, SIZE_MAX / 2);  // keeps maxOutput + 1 from wrapping
    z_stream z{};
    if (inflateInit2(&z, kRawWindowBits) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());

    Bytes out;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // One byte beyond the limit tells "exactly maxOutput" from "more".
        size_t room = std::min(kChunk, maxOutput + 1 - out.size());
        size_t used = out.size();
        out.resize(used + room);
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(used + (room - z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // input ran out mid-stream
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        if (out.size() > maxOutput) break;
    }
    bool complete = rc == Z_STREAM_END && z.avail_in == 0 && out.size() <= maxOutput;
    inflateEnd(&z);
    if (!complete) return std::nullopt;
    return out;
}

}  // namespace yondo
