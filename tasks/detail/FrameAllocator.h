#pragma once

#include <array>
#include <atomic>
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
///
/// The library that holds this must load with `dlopen` (Android loads every native library that
/// way), so nothing here uses the initial-exec TLS model. Instead, the first thread that caches a
/// block (in practice the main thread, which runs every task) owns one cache that is reached
/// without thread-local storage: a comparison with the thread pointer tells the owner. Other
/// threads use a cache in thread-local storage, behind a call.
class FrameAllocator
{
public:
    /// Requests up to this size are served from the size classes.
    static constexpr std::size_t MaxCachedSize = 2048;
    /// Size-class step; every block is a multiple of it.
    static constexpr std::size_t Granularity = 32;
    /// Idle blocks a thread keeps per size class.
    static constexpr std::int32_t MaxCachedPerClass = 1024;

    FrameAllocator() = delete;

    // Always inlined: every coroutine call takes and gives back a frame, and a few loads and a
    // compare must not become a call where a large file has used up the inlining budget.
    [[nodiscard, gnu::always_inline]] static void* Allocate(std::size_t size);
    /// `size` must be the size given to `Allocate` for this block.
    [[gnu::always_inline]] static void Deallocate(void* block, std::size_t size) noexcept;

private:
    [[nodiscard]] static void* AllocateSlow(std::size_t size);
    static void DeallocateSlow(void* block, std::size_t size) noexcept;
};

namespace Detail
{

/// One thread's free lists, one per size class.
class FrameCache
{
public:
    static constexpr std::size_t ClassCount = FrameAllocator::MaxCachedSize / FrameAllocator::Granularity;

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

    constexpr FrameCache() noexcept
    {
        for (FreeList& list : lists_)
        {
            list.room = FrameAllocator::MaxCachedPerClass;
        }
    }

    /// A cached block of the class of `size`, or null.
    [[nodiscard]] void* Take(std::size_t size) noexcept
    {
        FreeList& list = lists_[ClassIndex(size)];
        FreeBlock* block = list.head;
        if (block != nullptr)
        {
            Unpoison(block, size);
            list.head = block->next;
            ++list.room;
        }
        return block;
    }

    /// Caches a block of the class of `size`; false when the class is full.
    [[nodiscard]] bool Keep(void* block, std::size_t size) noexcept
    {
        const std::size_t index = ClassIndex(size);
        FreeList& list = lists_[index];
        // Counting the room down tests and updates it in one step; a full class gives back the
        // place it did not get.
        if (--list.room < 0) [[unlikely]]
        {
            list.room = 0;
            return false;
        }
        auto* freeBlock = static_cast<FreeBlock*>(block);
        freeBlock->next = list.head;
        list.head = freeBlock;
        Poison(block, ClassSize(index));
        return true;
    }

    /// Hands every cached block back to the global allocator.
    void Release() noexcept;

private:
    // A cached block's first word links it to the next cached block of its class.
    struct FreeBlock
    {
        FreeBlock* next;
    };
    struct FreeList
    {
        FreeBlock* head = nullptr;
        // Blocks the class may still cache.
        std::int32_t room = 0;
    };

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

    std::array<FreeList, ClassCount> lists_{};
};

/// The cache that one thread at a time owns, reached inline on the hot path. Only the owner
/// touches `cache`; the owner is published with release and claimed with acquire, so a cache
/// handed on after its owner ended is seen whole by the next one.
struct OwnedFrameCache
{
    [[nodiscard]] static const void* CurrentThread() noexcept { return __builtin_thread_pointer(); }

    /// The cache, when the calling thread owns it; else null.
    [[nodiscard]] FrameCache* ForCurrentThread() noexcept
    {
        return owner.load(std::memory_order_relaxed) == CurrentThread() ? &cache : nullptr;
    }

    std::atomic<const void*> owner;
    FrameCache cache;
};

extern constinit OwnedFrameCache ownedFrameCache;

}  // namespace Detail

inline void* FrameAllocator::Allocate(std::size_t size)
{
    if (Detail::FrameCache::IsCached(size))
    {
        if (Detail::FrameCache* cache = Detail::ownedFrameCache.ForCurrentThread())
        {
            if (void* block = cache->Take(size))
            {
                return block;
            }
        }
    }
    return AllocateSlow(size);
}

inline void FrameAllocator::Deallocate(void* block, std::size_t size) noexcept
{
    if (block != nullptr && Detail::FrameCache::IsCached(size))
    {
        if (Detail::FrameCache* cache = Detail::ownedFrameCache.ForCurrentThread())
        {
            if (cache->Keep(block, size))
            {
                return;
            }
        }
    }
    DeallocateSlow(block, size);
}

/// Promise types inherit this so the compiler takes their coroutine frames from `FrameAllocator`.
struct FrameAllocated
{
    [[nodiscard, gnu::always_inline]] static void* operator new(std::size_t size)
    {
        return FrameAllocator::Allocate(size);
    }
    [[gnu::always_inline]] static void operator delete(void* frame, std::size_t size) noexcept
    {
        FrameAllocator::Deallocate(frame, size);
    }
};

}  // namespace Vyr
