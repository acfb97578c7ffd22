#pragma once

// Raw DEFLATE streams (RFC 1951: no zlib or gzip wrapper), as the back end's
// request bodies use.

#include <optional>

#include "framework/security/Bytes.h"

namespace yondo {

class Deflate {
public:
    // A raw DEFLATE stream of data, or nullopt (one "deflate" line logged) past
    // 4 GiB, the most one zlib call takes, or when zlib fails (out of memory).
    static std::optional<Bytes> Compress(ByteView data);
    // The inflated bytes, or nullopt when the stream is damaged, ends early, has
    // bytes after its end, or would inflate past maxOutput (so a small hostile
    // body cannot claim gigabytes).
    static std::optional<Bytes> Inflate(ByteView stream, size_t maxOutput);
};

}  // namespace yondo
