#pragma once

#include <array>
#include <cstddef>

namespace Vyr::Detail
{

/// The idle tasks of one result type, handed out front first and put back at the end. It holds
/// one reference to each idle task. A task is put back only while at most `MaxIdle` are there,
/// so the pool peaks at `MaxIdle + 1`; it is filled only by tasks whose result has been read.
template <typename Core>
class TaskPool
{
public:
    static constexpr std::size_t MaxIdle = 1000;

    constexpr TaskPool() noexcept = default;
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;
    TaskPool(TaskPool&&) = delete;
    TaskPool& operator=(TaskPool&&) = delete;
    ~TaskPool()
    {
        // Tasks recycled by destructors of other statics after this one go to the allocator.
        keepBelow_ = 0;
        while (Core* core = Take())
        {
            core->Release();
        }
    }

    [[nodiscard]] static TaskPool& Instance() noexcept { return instance; }

    [[nodiscard]] std::size_t Count() const noexcept { return back_ - front_; }

    /// The front idle task, whose reference passes to the caller, or null when none is idle.
    [[nodiscard]] Core* Take() noexcept
    {
        if (front_ == back_)
        {
            return nullptr;
        }
        Core* core = slots_[front_++ & IndexMask];
        // Only tasks are put here: saying so spares every caller its test for null.
        if (core == nullptr)
        {
            __builtin_unreachable();
        }
        return core;
    }

    /// Puts a reset task at the back, taking a reference; false when it is not kept.
    bool Put(Core* core) noexcept
    {
        if (back_ - front_ >= keepBelow_)
        {
            return false;
        }
        core->AddRef();
        slots_[back_++ & IndexMask] = core;
        return true;
    }

private:
    // A power of two above the bound, so that the ring wraps with a mask.
    static constexpr std::size_t Capacity = 1024;
    static constexpr std::size_t IndexMask = Capacity - 1;
    static_assert(Capacity > MaxIdle && (Capacity & IndexMask) == 0);
    static TaskPool instance;

    std::array<Core*, Capacity> slots_{};
    // Positions that only grow: the ring wraps them with the mask, and their difference is the
    // count, so taking and putting each move one of them.
    std::size_t front_ = 0;
    std::size_t back_ = 0;
    // MaxIdle + 1 while open; 0 once closed.
    std::size_t keepBelow_ = MaxIdle + 1;
};

template <typename Core>
constinit TaskPool<Core> TaskPool<Core>::instance{};

}  // namespace Vyr::Detail
