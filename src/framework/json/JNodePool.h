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

namespace yondo::jpool {

void* Allocate(size_t size);
void Free(void* block, size_t size);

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
