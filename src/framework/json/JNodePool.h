#pragma once
// Memory for JSON nodes. Parsing a data document makes hundreds of thousands
// of small nodes that die together; the general heap spends more time on them
// than the parser does, so small blocks come from per-thread pools instead.
//
// Threads. Each thread allocates from a pool of its own, with no lock. A
// block freed on the thread that made it goes straight back to that thread's
// free lists; a block freed on another thread is handed back to the pool that
// made it (under that pool's lock) and reused by its thread later. When a
// thread ends, its pool gives its chunks back to the system as soon as no
// block made by it is alive any more: at once if none is, otherwise when the
// last one is freed, on whichever thread that happens. So a thread that
// parses a document and hands it over leaks nothing, and a worker that parses
// one document after another for the main thread does not grow.
//
// This makes the memory safe to free on any thread; it does not make nodes
// safe to share (see the thread rule in JToken.h).
//
// Under AddressSanitizer the pool stays in use (so leak checking covers it),
// with every free block poisoned and a freed block reused only after a few
// thousand other frees, so a use after free is still caught.

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define YONDO_JPOOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YONDO_JPOOL_POISON 1
#endif
#endif

namespace yondo::jpool {

namespace detail {

inline constexpr size_t GRAIN = 8;
inline constexpr size_t CLASSES = 32;  // blocks of 8 .. 256 bytes
// Chunks are made of aligned segments whose first word names the pool that
// owns them, so a freed block finds its pool from its own address.
inline constexpr size_t SEGMENT = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};
struct Shared;  // the part of a pool other threads reach (JNodePool.cpp)

#ifdef YONDO_JPOOL_POISON
// A freed block waits, poisoned, before it can be handed out again.
inline constexpr size_t QUARANTINE = 2048;
struct Held {
    FreeBlock* block;
    size_t cls;
};
#endif

// The owner thread's side: free lists, the current segment, the bytes carved
// from earlier segments. Trivial, so reaching it costs no initialisation
// check. What is alive is only worked out when the thread ends (carved bytes
// less the free ones), which keeps counting off the two hot paths.
struct Local {
    FreeBlock* lists[CLASSES];
    char* cursor;
    char* limit;     // end of the current segment
    char* chunkEnd;  // end of the current chunk
    size_t nextChunk;
    size_t carvedBefore;  // bytes carved from the segments before the current one
    Shared* shared;
    bool ending;
#ifdef YONDO_JPOOL_POISON
    Held held[QUARANTINE];
    size_t heldNext;
#endif
};
extern constinit thread_local Local local;

void* AllocateSlow(size_t c);
void FreeElsewhere(Shared* owner, void* block, size_t c);

}  // namespace detail

// The two hot paths inline: a block off a free list or the current segment,
// and a block of this thread's pool back onto its list. (Under
// AddressSanitizer they stay out of line, with the poisoning.)
#ifdef YONDO_JPOOL_POISON
void* Allocate(size_t size);
void Free(void* block, size_t size);
#else
inline void* Allocate(size_t size) {
    using namespace detail;
    size_t c = (size + GRAIN - 1) / GRAIN;
    if (c == 0 || c > CLASSES) return ::operator new(size);
    FreeBlock*& list = local.lists[c - 1];
    if (FreeBlock* block = list) {
        list = block->next;
        return block;
    }
    size_t bytes = c * GRAIN;
    if (static_cast<size_t>(local.limit - local.cursor) >= bytes) {
        void* block = local.cursor;
        local.cursor += bytes;
        return block;
    }
    return AllocateSlow(c);
}

inline void Free(void* block, size_t size) {
    using namespace detail;
    size_t c = (size + GRAIN - 1) / GRAIN;
    if (c == 0 || c > CLASSES) {
        ::operator delete(block);
        return;
    }
    Shared* owner = *reinterpret_cast<Shared* const*>(reinterpret_cast<uintptr_t>(block) &
                                                      ~uintptr_t{SEGMENT - 1});
    if (owner != local.shared) {
        FreeElsewhere(owner, block, c);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = local.lists[c - 1];
    local.lists[c - 1] = freed;
}
#endif

// What the pools hold from the system right now, over all threads: pools
// still holding chunks (those of live threads, and those of ended threads
// whose blocks are not all freed yet) and the bytes of their chunks.
struct Usage {
    size_t pools = 0;
    size_t chunkBytes = 0;
};
Usage CurrentUsage();

// Standard allocator over the pool, for the small element buffers of arrays
// (a table row of six cells is one 48-byte block).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace yondo::jpool
