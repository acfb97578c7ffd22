#pragma once
// How an array keeps its elements: a word and a kind per element. A node is a
// word holding its pointer (and one share of it); the scalars the parser reads
// (numbers, bools, nulls, strings) are kept in the word itself, a string as a
// pointer to a text block, and become nodes only when a handle to them is
// asked for. A table of numbers then costs 9 bytes a cell instead of a node,
// a handle and a name slot, and the writer reads the words directly.
//
// The kind is a byte of its own rather than bits inside the word, so every
// double and every pointer (also one carrying tag bits in its top byte) is
// kept as it is.

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "framework/json/JNodePool.h"

namespace yondo::jslot {

enum Kind : uint8_t { NODE = 0, INT, LONG, FLOAT, DOUBLE, BOOL, NUL, STRING };

inline uint64_t WordOf(int32_t v) {
    return static_cast<uint32_t>(v);
}
inline uint64_t WordOf(int64_t v) {
    return static_cast<uint64_t>(v);
}
inline uint64_t WordOf(float v) {
    return std::bit_cast<uint32_t>(v);
}
inline uint64_t WordOf(double v) {
    return std::bit_cast<uint64_t>(v);
}
inline int32_t IntOf(uint64_t w) {
    return static_cast<int32_t>(static_cast<uint32_t>(w));
}
inline int64_t LongOf(uint64_t w) {
    return static_cast<int64_t>(w);
}
inline float FloatOf(uint64_t w) {
    return std::bit_cast<float>(static_cast<uint32_t>(w));
}
inline double DoubleOf(uint64_t w) {
    return std::bit_cast<double>(w);
}

// A text block: the size (4 bytes), then the bytes, from the node pool.
inline bool FitsText(std::string_view text) {
    return text.size() <= std::numeric_limits<uint32_t>::max() - sizeof(uint32_t);
}
inline uint64_t NewText(std::string_view text) {
    auto size = static_cast<uint32_t>(text.size());
    char* block = static_cast<char*>(jpool::Allocate(sizeof(size) + text.size()));
    std::memcpy(block, &size, sizeof(size));
    if (!text.empty()) std::memcpy(block + sizeof(size), text.data(), text.size());
    return reinterpret_cast<uintptr_t>(block);
}
inline std::string_view TextOf(uint64_t w) {
    const char* block = reinterpret_cast<const char*>(static_cast<uintptr_t>(w));
    uint32_t size;
    std::memcpy(&size, block, sizeof(size));
    return std::string_view(block + sizeof(size), size);
}
inline void FreeText(uint64_t w) {
    void* block = reinterpret_cast<void*>(static_cast<uintptr_t>(w));
    jpool::Free(block, sizeof(uint32_t) + TextOf(w).size());
}

// Gives up what the element holds: the node's share or the text block.
void Release(uint64_t word, Kind kind);

}  // namespace yondo::jslot
