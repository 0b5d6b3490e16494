#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace Vyr
{

/// Memory for coroutine frames and other short-lived task state. Blocks are grouped in size
/// classes and kept on a free list per thread after use, so a program that keeps awaiting
/// stops calling the global allocator once it has seen its largest burst of concurrent frames.
///
/// Each thread caches a bounded number of blocks per class; larger requests and blocks beyond
/// the bound go straight to the global allocator. A block may be freed on another thread than
/// the one that took it: it then joins that thread's cache. Cached blocks are released when
/// their thread ends.
class FrameAllocator
{
public:
    /// Requests up to this size are served from the size classes.
    static constexpr std::size_t MaxCachedSize = 2048;
    /// Size-class step; every block is a multiple of it.
    static constexpr std::size_t Granularity = 32;
    /// Idle blocks a thread keeps per size class.
    static constexpr std::uint32_t MaxCachedPerClass = 1024;

    FrameAllocator() = delete;

    [[nodiscard]] static void* Allocate(std::size_t size);
    /// `size` must be the size given to `Allocate` for this block.
    static void Deallocate(void* block, std::size_t size) noexcept;

private:
    [[nodiscard]] static void* AllocateFromSystem(std::size_t size);
    static void DeallocateSlow(void* block, std::size_t size) noexcept;
};

namespace Detail
{

/// The per-thread free lists behind `FrameAllocator`, reached inline on the hot path.
struct FrameCache
{
    static constexpr std::size_t ClassCount = FrameAllocator::MaxCachedSize / FrameAllocator::Granularity;

    // A cached block's first word links it to the next cached block of its class.
    struct FreeBlock
    {
        FreeBlock* next;
    };
    struct FreeList
    {
        FreeBlock* head;
        std::uint32_t count;
    };

    [[nodiscard]] static constexpr std::size_t ClassIndex(std::size_t size) noexcept
    {
        return (size - 1) / FrameAllocator::Granularity;
    }
    [[nodiscard]] static constexpr std::size_t ClassSize(std::size_t index) noexcept
    {
        return (index + 1) * FrameAllocator::Granularity;
    }
    [[nodiscard]] static constexpr bool IsCached(std::size_t size) noexcept
    {
        return size - 1 < FrameAllocator::MaxCachedSize;  // also false for 0
    }

    // Under AddressSanitizer a cached block is poisoned, so a frame used after its coroutine
    // ended is still reported although its memory did not go back to the global allocator.
    static void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) noexcept
    {
#if defined(__SANITIZE_ADDRESS__)
        __asan_poison_memory_region(block, size);
#endif
    }
    static void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) noexcept
    {
#if defined(__SANITIZE_ADDRESS__)
        __asan_unpoison_memory_region(block, size);
#endif
    }

    std::array<FreeList, ClassCount> lists;
    // True while this thread may cache blocks: from the first cached block (which arranges the
    // release at thread exit) until that release.
    bool accepting;
    bool released;
};

// Initial-exec TLS: the module holding it is loaded with the program, and the hot path then
// costs one thread-pointer-relative access instead of a call to the TLS resolver.
extern constinit thread_local FrameCache frameCache [[gnu::tls_model("initial-exec")]];

}  // namespace Detail

inline void* FrameAllocator::Allocate(std::size_t size)
{
    using Detail::FrameCache;
    using Detail::frameCache;
    if (FrameCache::IsCached(size))
    {
        FrameCache::FreeList& list = frameCache.lists[FrameCache::ClassIndex(size)];
        if (FrameCache::FreeBlock* block = list.head)
        {
            FrameCache::Unpoison(block, size);
            list.head = block->next;
            --list.count;
            return block;
        }
    }
    return AllocateFromSystem(size);
}

inline void FrameAllocator::Deallocate(void* block, std::size_t size) noexcept
{
    using Detail::FrameCache;
    using Detail::frameCache;
    if (block != nullptr && FrameCache::IsCached(size) && frameCache.accepting)
    {
        const std::size_t index = FrameCache::ClassIndex(size);
        FrameCache::FreeList& list = frameCache.lists[index];
        if (list.count < MaxCachedPerClass)
        {
            auto* freeBlock = static_cast<FrameCache::FreeBlock*>(block);
            freeBlock->next = list.head;
            list.head = freeBlock;
            ++list.count;
            FrameCache::Poison(block, FrameCache::ClassSize(index));
            return;
        }
    }
    DeallocateSlow(block, size);
}

/// Promise types inherit this so the compiler takes their coroutine frames from `FrameAllocator`.
struct FrameAllocated
{
    [[nodiscard]] static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept
    {
        FrameAllocator::Deallocate(frame, size);
    }
};

}  // namespace Vyr
