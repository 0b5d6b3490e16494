#include "tasks/FrameAllocator.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace Vyr
{
namespace
{

constexpr std::size_t ClassCount = FrameAllocator::MaxCachedSize / FrameAllocator::Granularity;

// A cached block's first word links it to the next cached block of its class.
struct FreeBlock
{
    FreeBlock* next;
};

struct FreeList
{
    FreeBlock* head;
    std::size_t count;
};

// Under AddressSanitizer a cached block is poisoned, so a frame used after its coroutine ended
// is still reported even though its memory was not handed back to the global allocator.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) noexcept
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(block, size);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) noexcept
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(block, size);
#endif
}

// Trivial thread-locals need no initialisation guard, so the hot path is a plain TLS access.
thread_local std::array<FreeList, ClassCount> freeLists{};
// Set once this thread's cache has been released; later frees go straight to the allocator.
thread_local bool cacheReleased = false;
thread_local bool releaseScheduled = false;

constexpr std::size_t ClassIndex(std::size_t size) noexcept
{
    return (size + FrameAllocator::Granularity - 1) / FrameAllocator::Granularity - 1;
}

constexpr std::size_t ClassSize(std::size_t index) noexcept
{
    return (index + 1) * FrameAllocator::Granularity;
}

void ReleaseCache() noexcept
{
    for (std::size_t index = 0; index < ClassCount; ++index)
    {
        FreeList& list = freeLists[index];
        while (list.head != nullptr)
        {
            FreeBlock* block = list.head;
            Unpoison(block, ClassSize(index));
            list.head = block->next;
            ::operator delete(block, ClassSize(index));
        }
        list.count = 0;
    }
    cacheReleased = true;
}

// Its destructor, run at thread exit, hands the thread's cached blocks back.
struct CacheReleaser
{
    CacheReleaser() = default;
    CacheReleaser(const CacheReleaser&) = delete;
    CacheReleaser& operator=(const CacheReleaser&) = delete;
    CacheReleaser(CacheReleaser&&) = delete;
    CacheReleaser& operator=(CacheReleaser&&) = delete;
    ~CacheReleaser() { ReleaseCache(); }
};

void ScheduleRelease()
{
    thread_local CacheReleaser releaser;
    releaseScheduled = true;
}

}  // namespace

void* FrameAllocator::Allocate(std::size_t size)
{
    if (size == 0 || size > MaxCachedSize)
    {
        return ::operator new(size == 0 ? 1 : size);
    }
    const std::size_t index = ClassIndex(size);
    FreeList& list = freeLists[index];
    if (list.head == nullptr)
    {
        return ::operator new(ClassSize(index));
    }
    FreeBlock* block = list.head;
    Unpoison(block, ClassSize(index));
    list.head = block->next;
    --list.count;
    return block;
}

void FrameAllocator::Deallocate(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
    {
        return;
    }
    if (size == 0 || size > MaxCachedSize)
    {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassIndex(size);
    FreeList& list = freeLists[index];
    if (cacheReleased || list.count >= MaxCachedPerClass)
    {
        ::operator delete(block, ClassSize(index));
        return;
    }
    if (!releaseScheduled)
    {
        ScheduleRelease();
    }
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = list.head;
    list.head = freeBlock;
    ++list.count;
    Poison(block, ClassSize(index));
}

}  // namespace Vyr
