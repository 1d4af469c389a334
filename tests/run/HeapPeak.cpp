// The test executable's operator new and delete: every block is counted at
// the size the allocator gives it, so that a test can see the most a run
// holds at once, which no system figure tells apart from what the
// allocator keeps for later.

#include "HeapPeak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_inUse{0};
std::atomic<std::int64_t> g_peak{0};

void* Counted(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    const std::int64_t now = g_inUse += static_cast<std::int64_t>(malloc_usable_size(block));
    std::int64_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void Uncounted(void* block) noexcept
{
    if (block == nullptr)
        return;
    g_inUse -= static_cast<std::int64_t>(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

std::int64_t HeapInUse() { return g_inUse.load(); }
std::int64_t HeapPeak() { return g_peak.load(); }
void ResetHeapPeak() { g_peak = g_inUse.load(); }

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Counted(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { Uncounted(block); }
void operator delete[](void* block) noexcept { Uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { Uncounted(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Uncounted(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Uncounted(block); }
