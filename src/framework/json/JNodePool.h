#pragma once
// Memory for JSON nodes. Parsing a data document makes hundreds of thousands
// of small nodes that die together; the general heap spends more time on them
// than the parser does, so small blocks come from per-thread free lists
// instead. Blocks freed on another thread join that thread's lists; chunks
// are kept for reuse, never returned. Under AddressSanitizer the heap is used
// directly so it can still see every use after free.

#include <cstddef>

namespace yondo::jpool {

void* Allocate(size_t size);
void Free(void* block, size_t size);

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
