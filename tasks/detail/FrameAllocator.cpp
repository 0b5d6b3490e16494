#include "tasks/detail/FrameAllocator.h"

namespace Vyr
{

constinit Detail::OwnedFrameCache Detail::ownedFrameCache{};

namespace
{

using Detail::FrameCache;
using Detail::ownedFrameCache;

// What a thread that does not own the shared cache caches, and how far its caching has come.
struct ThreadFrames
{
    FrameCache cache{};
    // True while this thread may cache blocks here: from the first cached block (which arranges
    // the release at thread exit) until that release.
    bool accepting = false;
    // Set at thread exit: blocks freed later (by other thread-local destructors) go to the
    // global allocator.
    bool released = false;
};

// The default (dynamic) TLS model: the library may be loaded with dlopen.
constinit thread_local ThreadFrames threadFrames{};

// Its destructor, run at thread exit, hands the thread's cached blocks back, and gives up the
// shared cache when this thread owns it.
struct CacheReleaser
{
    CacheReleaser() = default;
    CacheReleaser(const CacheReleaser&) = delete;
    CacheReleaser& operator=(const CacheReleaser&) = delete;
    CacheReleaser(CacheReleaser&&) = delete;
    CacheReleaser& operator=(CacheReleaser&&) = delete;
    ~CacheReleaser()
    {
        threadFrames.accepting = false;
        threadFrames.released = true;
        threadFrames.cache.Release();
        if (ownedFrameCache.ForCurrentThread() != nullptr)
        {
            ownedFrameCache.cache.Release();
            ownedFrameCache.owner.store(nullptr, std::memory_order_release);
        }
    }
};

// The cache that blocks freed on this thread join, or null once it caches nothing more. The
// first block a thread caches arranges the release at thread exit, and takes the shared cache
// when nobody owns it.
FrameCache* CacheOfThisThread() noexcept
{
    if (FrameCache* owned = ownedFrameCache.ForCurrentThread())
    {
        return owned;
    }
    if (threadFrames.accepting)
    {
        return &threadFrames.cache;
    }
    if (threadFrames.released)
    {
        return nullptr;
    }
    thread_local CacheReleaser releaser;
    threadFrames.accepting = true;
    const void* unowned = nullptr;
    if (ownedFrameCache.owner.compare_exchange_strong(unowned, Detail::OwnedFrameCache::CurrentThread(),
                                                      std::memory_order_acquire))
    {
        return &ownedFrameCache.cache;
    }
    return &threadFrames.cache;
}

// Cached classes are allocated at their full class size, so any block of a class can serve any
// request of it.
void* AllocateFromSystem(std::size_t size)
{
    if (FrameCache::IsCached(size))
    {
        return ::operator new(FrameCache::ClassSize(FrameCache::ClassIndex(size)));
    }
    return ::operator new(size == 0 ? 1 : size);
}

}  // namespace

void FrameCache::Release() noexcept
{
    for (std::size_t index = 0; index < ClassCount; ++index)
    {
        FreeList& list = lists_[index];
        while (FreeBlock* block = list.head)
        {
            Unpoison(block, ClassSize(index));
            list.head = block->next;
            ::operator delete(block);
        }
        list.room = FrameAllocator::MaxCachedPerClass;
    }
}

void* FrameAllocator::AllocateSlow(std::size_t size)
{
    if (FrameCache::IsCached(size) && ownedFrameCache.ForCurrentThread() == nullptr)
    {
        if (void* block = threadFrames.cache.Take(size))
        {
            return block;
        }
    }
    return AllocateFromSystem(size);
}

void FrameAllocator::DeallocateSlow(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
    {
        return;
    }
    if (FrameCache::IsCached(size))
    {
        FrameCache* cache = CacheOfThisThread();
        if (cache != nullptr && cache->Keep(block, size))
        {
            return;
        }
    }
    // Too large to cache, the class is full, or this thread's caches are gone.
    ::operator delete(block);
}

}  // namespace Vyr
