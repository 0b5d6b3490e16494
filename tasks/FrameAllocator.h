#pragma once

#include <cstddef>
#include <new>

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
    static constexpr std::size_t MaxCachedPerClass = 1024;

    FrameAllocator() = delete;

    [[nodiscard]] static void* Allocate(std::size_t size);
    /// `size` must be the size given to `Allocate` for this block.
    static void Deallocate(void* block, std::size_t size) noexcept;
};

/// Promise types inherit this so the compiler takes their coroutine frames from `FrameAllocator`.
struct FrameAllocated
{
    [[nodiscard]] static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept
    {
        FrameAllocator::Deallocate(frame, size);
    }
};

/// Standard allocator over `FrameAllocator`, for state shared between coroutines
/// (`std::allocate_shared`) that should not reach the global allocator in steady state.
template <typename T>
class StdFrameAllocator
{
public:
    using value_type = T;

    StdFrameAllocator() noexcept = default;
    template <typename U>
    explicit StdFrameAllocator(const StdFrameAllocator<U>& /*other*/) noexcept
    {
    }

    [[nodiscard]] T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned types are not served");
        return static_cast<T*>(FrameAllocator::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept
    {
        FrameAllocator::Deallocate(block, count * sizeof(T));
    }

    template <typename U>
    friend bool operator==(const StdFrameAllocator& /*lhs*/, const StdFrameAllocator<U>& /*rhs*/) noexcept
    {
        return true;
    }
};

}  // namespace Vyr
