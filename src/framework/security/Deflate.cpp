/*
 * Turns byte buffers into raw DEFLATE streams and back through zlib. Compress does its work in one
 * zlib call on an output buffer sized up front, and logs why it failed. Inflate can't know the
 * output size, so it grows the buffer piece by piece under the caller's limit and reports failure
 * only through an empty result. Each call sets up and ends its own zlib state, so nothing is
 * shared between calls.
 */
#include "framework/security/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace yondo {

namespace {
// Negative window bits select a raw stream in zlib.
constexpr int kRawWindowBits = -15;
constexpr size_t kChunk = 64 * 1024;
constexpr const char* kTag = "deflate";

std::string ZlibError(int rc, const z_stream& z) {
    return z.msg ? std::string(z.msg) : "zlib code " + std::to_string(rc);
}
}  // namespace

std::optional<Bytes> Deflate::Compress(ByteView data) {
    // One zlib call takes at most 4 GiB; more would be cut short without a word.
    if (data.size() > UINT_MAX) {
        engine::Log::Error(kTag,
                           "cannot compress " + std::to_string(data.size()) + " bytes: over 4 GiB");
        return std::nullopt;
    }
    // Zeroed fields leave the allocator hooks null, which makes zlib use its default allocator.
    z_stream z{};
    int rc =
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        engine::Log::Error(kTag, "cannot start compressing: " + ZlibError(rc, z));
        return std::nullopt;
    }
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // deflateBound is enough for one Z_FINISH call.
    rc = deflate(&z, Z_FINISH);
    // An empty text stands for success, so deflateEnd below runs on both paths before the result
    // is decided.
    const std::string error = rc == Z_STREAM_END ? std::string() : ZlibError(rc, z);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (!error.empty()) {
        engine::Log::Error(kTag,
                           "cannot compress " + std::to_string(data.size()) + " bytes: " + error);
        return std::nullopt;
    }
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
        // Drops the unwritten tail, so out.size() is the true byte count that the limit checks and
        // the next room rely on.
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
