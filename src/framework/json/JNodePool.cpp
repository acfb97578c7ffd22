#include "framework/json/JNodePool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define JPOOL_USE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JPOOL_USE_HEAP 1
#endif
#endif

namespace yondo::jpool {

// Under AddressSanitizer every block comes from the heap so the checker sees
// each one; the pool itself is then left out.
#ifndef JPOOL_USE_HEAP
namespace {

constexpr size_t GRAIN = 8;
constexpr size_t CLASSES = 16;  // blocks of 8 .. 128 bytes
// Chunks double from the first size up to the largest, so a big document
// asks the system for memory a few times only.
constexpr size_t FIRST_CHUNK = 64 * 1024;
constexpr size_t LARGEST_CHUNK = 4 * 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    Chunk* previous;  // keeps every chunk reachable for leak checkers
};

struct Pool {
    FreeBlock* lists[CLASSES] = {};
    Chunk* chunks = nullptr;
    char* cursor = nullptr;
    char* limit = nullptr;
    size_t nextChunk = FIRST_CHUNK;
};

thread_local Pool pool;

void* Carve(size_t bytes) {
    if (static_cast<size_t>(pool.limit - pool.cursor) < bytes) {
        size_t size = pool.nextChunk;
        void* memory = std::malloc(size);
        if (!memory) throw std::bad_alloc();
        pool.nextChunk = std::min(size * 2, LARGEST_CHUNK);
        auto* chunk = static_cast<Chunk*>(memory);
        chunk->previous = pool.chunks;
        pool.chunks = chunk;
        pool.cursor = static_cast<char*>(memory) + GRAIN;
        pool.limit = static_cast<char*>(memory) + size;
    }
    void* block = pool.cursor;
    pool.cursor += bytes;
    return block;
}

}  // namespace
#endif

void* Allocate(size_t size) {
#ifdef JPOOL_USE_HEAP
    return ::operator new(size);
#else
    size_t c = (size + GRAIN - 1) / GRAIN;
    if (c == 0 || c > CLASSES) return ::operator new(size);
    FreeBlock*& list = pool.lists[c - 1];
    if (list) {
        FreeBlock* block = list;
        list = block->next;
        return block;
    }
    return Carve(c * GRAIN);
#endif
}

void Free(void* block, size_t size) {
#ifdef JPOOL_USE_HEAP
    ::operator delete(block);
    (void)size;
#else
    size_t c = (size + GRAIN - 1) / GRAIN;
    if (c == 0 || c > CLASSES) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = pool.lists[c - 1];
    pool.lists[c - 1] = free;
#endif
}

}  // namespace yondo::jpool
