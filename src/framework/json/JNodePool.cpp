#include "framework/json/JNodePool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#ifdef YONDO_JPOOL_POISON
#include <sanitizer/asan_interface.h>
#define JPOOL_HIDE(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define JPOOL_SHOW(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define JPOOL_HIDE(p, n) ((void)0)
#define JPOOL_SHOW(p, n) ((void)0)
#endif

namespace yondo::jpool {
namespace detail {

// The part of a pool that other threads touch, and that outlives its thread
// while blocks made by it are alive.
struct Shared {
    std::mutex lock;
    std::atomic<bool> waiting{false};  // blocks wait in `back`
    FreeBlock* back[CLASSES] = {};     // blocks freed on other threads
    size_t backBytes = 0;              // bytes of blocks freed elsewhere, not yet taken back
    bool ended = false;
    size_t liveAtEnd = 0;                          // bytes alive when the thread ended
    std::vector<std::pair<void*, size_t>> chunks;  // the owner's until it ends
};

constinit thread_local Local local{};

}  // namespace detail

namespace {

using namespace detail;

// Chunks double from one segment up to the largest, so a big document asks
// the system for memory a few times only.
constexpr size_t FIRST_CHUNK = SEGMENT;
constexpr size_t LARGEST_CHUNK = 4 * 1024 * 1024;

std::atomic<size_t> poolCount{0};
std::atomic<size_t> chunkTotal{0};

void Release(Shared* shared) {
    for (auto [memory, size] : shared->chunks) {
        JPOOL_SHOW(memory, size);
        std::free(memory);
        chunkTotal.fetch_sub(size, std::memory_order_relaxed);
    }
    delete shared;
    poolCount.fetch_sub(1, std::memory_order_relaxed);
}

// Pools made while their thread is already ending are never released; they
// are kept reachable here.
std::mutex keptLock;
std::vector<Shared*>* kept = nullptr;

// Hands the pool back when its thread ends.
struct Reaper {
    bool armed = false;
    ~Reaper();
};
thread_local Reaper reaper;

// Bytes handed out from the current segment (its first word is the owner).
size_t CarvedInSegment() {
    return static_cast<size_t>(local.cursor - (local.limit - SEGMENT)) - GRAIN;
}

size_t ListBytes(FreeBlock* list, size_t bytes) {
    size_t total = 0;
    while (list) {
        JPOOL_SHOW(list, GRAIN);
        FreeBlock* next = list->next;
        JPOOL_HIDE(list, GRAIN);
        total += bytes;
        list = next;
    }
    return total;
}

Reaper::~Reaper() {
    Shared* shared = local.shared;
    if (!shared) {
        local.ending = true;
        return;
    }
    size_t carved = local.carvedBefore + CarvedInSegment();
    size_t free = 0;
    for (size_t c = 0; c < CLASSES; ++c) free += ListBytes(local.lists[c], (c + 1) * GRAIN);
#ifdef YONDO_JPOOL_POISON
    for (const Held& held : local.held) free += held.block ? held.cls * GRAIN : 0;
#endif
    size_t live = carved - free;
    local = Local{};
    local.ending = true;
    bool done;
    {
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->ended = true;
        shared->liveAtEnd = live;
        done = live == shared->backBytes;
    }
    if (done) Release(shared);
}

inline Shared* OwnerOf(const void* block) {
    Shared* owner;
    std::memcpy(
        &owner,
        reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{SEGMENT - 1}),
        sizeof(owner));
    return owner;
}

void StartSegment(char* segment) {
    if (local.limit) local.carvedBefore += CarvedInSegment();
    JPOOL_SHOW(segment, GRAIN);
    std::memcpy(segment, &local.shared, sizeof(local.shared));
    local.cursor = segment + GRAIN;
    local.limit = segment + SEGMENT;
}

void NewChunk() {
    if (!local.shared) {
        local.shared = new Shared();
        poolCount.fetch_add(1, std::memory_order_relaxed);
        if (local.ending) {
            std::lock_guard<std::mutex> hold(keptLock);
            if (!kept) kept = new std::vector<Shared*>();
            kept->push_back(local.shared);
        } else {
            reaper.armed = true;  // registers the end-of-thread hand-back
        }
    }
    size_t size = local.nextChunk ? local.nextChunk : FIRST_CHUNK;
    void* memory = std::aligned_alloc(SEGMENT, size);
    if (!memory) throw std::bad_alloc();
    local.shared->chunks.emplace_back(memory, size);
    chunkTotal.fetch_add(size, std::memory_order_relaxed);
    JPOOL_HIDE(memory, size);
    local.nextChunk = std::min(size * 2, LARGEST_CHUNK);
    local.chunkEnd = static_cast<char*>(memory) + size;
    StartSegment(static_cast<char*>(memory));
}

inline void Push(FreeBlock*& list, FreeBlock* block, size_t bytes) {
    block->next = list;
    list = block;
    JPOOL_HIDE(block, bytes);
    (void)bytes;
}

inline FreeBlock* Pop(FreeBlock*& list, size_t bytes) {
    FreeBlock* block = list;
    JPOOL_SHOW(block, bytes);
    (void)bytes;
    list = block->next;
    return block;
}

// Moves the blocks other threads freed back onto this thread's lists.
void TakeBack() {
    Shared* shared = local.shared;
    std::lock_guard<std::mutex> hold(shared->lock);
    for (size_t c = 0; c < CLASSES; ++c) {
        size_t bytes = (c + 1) * GRAIN;
        while (shared->back[c]) Push(local.lists[c], Pop(shared->back[c], bytes), bytes);
    }
    shared->backBytes = 0;
    shared->waiting.store(false, std::memory_order_relaxed);
}

}  // namespace

namespace detail {

// The current segment is used up: take back what other threads freed, or
// go on in the next segment or a new chunk.
[[gnu::noinline]] void* AllocateSlow(size_t c) {
    size_t bytes = c * GRAIN;
    if (local.shared && local.shared->waiting.load(std::memory_order_relaxed)) {
        TakeBack();
        if (local.lists[c - 1]) return Pop(local.lists[c - 1], bytes);
    }
    if (local.limit != local.chunkEnd) {
        StartSegment(local.limit);  // the rest of a segment (< 256 bytes) stays unused
    } else {
        NewChunk();
    }
    void* block = local.cursor;
    local.cursor += bytes;
    JPOOL_SHOW(block, bytes);
    return block;
}

[[gnu::noinline]] void FreeElsewhere(Shared* owner, void* block, size_t c) {
    bool last;
    {
        std::lock_guard<std::mutex> hold(owner->lock);
        if (!owner->ended) {
            Push(owner->back[c - 1], static_cast<FreeBlock*>(block), c * GRAIN);
            owner->backBytes += c * GRAIN;
            owner->waiting.store(true, std::memory_order_relaxed);
            return;
        }
        JPOOL_HIDE(block, c * GRAIN);
        owner->backBytes += c * GRAIN;
        last = owner->backBytes == owner->liveAtEnd;
    }
    if (last) Release(owner);
}

}  // namespace detail

// Under AddressSanitizer the hot paths live here, with the poisoning.
#ifdef YONDO_JPOOL_POISON
void* Allocate(size_t size) {
    size_t c = (size + GRAIN - 1) / GRAIN;
    if (c == 0 || c > CLASSES) return ::operator new(size);
    FreeBlock*& list = local.lists[c - 1];
    if (list) return Pop(list, c * GRAIN);
    size_t bytes = c * GRAIN;
    if (static_cast<size_t>(local.limit - local.cursor) >= bytes) {
        void* block = local.cursor;
        local.cursor += bytes;
        JPOOL_SHOW(block, bytes);
        return block;
    }
    return AllocateSlow(c);
}

void Free(void* block, size_t size) {
    size_t c = (size + GRAIN - 1) / GRAIN;
    if (c == 0 || c > CLASSES) {
        ::operator delete(block);
        return;
    }
    Shared* owner = OwnerOf(block);
    if (owner != local.shared) {
        FreeElsewhere(owner, block, c);
        return;
    }
    // The block waits, poisoned, until QUARANTINE later frees push it out.
    auto* freed = static_cast<FreeBlock*>(block);
    JPOOL_HIDE(freed, c * GRAIN);
    Held& slot = local.held[local.heldNext++ % QUARANTINE];
    if (slot.block) {
        JPOOL_SHOW(slot.block, GRAIN);
        Push(local.lists[slot.cls - 1], slot.block, slot.cls * GRAIN);
    }
    slot = Held{freed, c};
}

#endif

Usage CurrentUsage() {
    return Usage{poolCount.load(std::memory_order_relaxed),
                 chunkTotal.load(std::memory_order_relaxed)};
}

}  // namespace yondo::jpool
