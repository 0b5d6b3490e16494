#include "tasks/detail/FrameAllocator.h"

namespace Vyr
{

constinit thread_local Detail::FrameCache Detail::frameCache{};

namespace
{

using Detail::FrameCache;
using Detail::frameCache;

void ReleaseCache() noexcept
{
    frameCache.accepting = false;
    frameCache.released = true;
    for (std::size_t index = 0; index < FrameCache::ClassCount; ++index)
    {
        FrameCache::FreeList& list = frameCache.lists[index];
        while (FrameCache::FreeBlock* block = list.head)
        {
            FrameCache::Unpoison(block, FrameCache::ClassSize(index));
            list.head = block->next;
            ::operator delete(block);
        }
        list.count = 0;
    }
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

}  // namespace

void* FrameAllocator::AllocateFromSystem(std::size_t size)
{
    // Cached classes are allocated at their full class size, so any block of a class can serve
    // any request of it.
    if (FrameCache::IsCached(size))
    {
        return ::operator new(FrameCache::ClassSize(FrameCache::ClassIndex(size)));
    }
    return ::operator new(size == 0 ? 1 : size);
}

void FrameAllocator::DeallocateSlow(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
    {
        return;
    }
    if (!FrameCache::IsCached(size) || frameCache.accepting || frameCache.released)
    {
        // Too large to cache, the class is full, or this thread's cache is gone.
        ::operator delete(block);
        return;
    }
    // First block this thread caches: arrange the release at thread exit, then cache it.
    thread_local CacheReleaser releaser;
    frameCache.accepting = true;
    Deallocate(block, size);
}

}  // namespace Vyr
