#pragma once

#include <array>
#include <cstddef>

namespace Vyr::Detail
{

/// The idle tasks of one result type, the one put back last handed out first: its memory is the
/// likeliest to be in cache, and taking and putting back are a step of one index. It holds one
/// reference to each idle task. A task is put back only while at most `MaxIdle` are there, so the
/// pool peaks at `MaxIdle + 1`; it is filled only by tasks whose result has been read.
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
        closed_ = true;
        while (Core* core = Take())
        {
            core->Release();
        }
    }

    [[nodiscard]] static TaskPool& Instance() noexcept { return instance; }

    [[nodiscard]] std::size_t Count() const noexcept { return count_; }

    /// The idle task put back last, whose reference passes to the caller, or null when none is
    /// idle.
    [[nodiscard]] Core* Take() noexcept
    {
        if (count_ == 0)
        {
            return nullptr;
        }
        return slots_[--count_];
    }

    /// Puts a reset task back, taking a reference; false when it is not kept.
    bool Put(Core* core) noexcept
    {
        if (closed_ || count_ > MaxIdle)
        {
            return false;
        }
        core->AddRef();
        slots_[count_++] = core;
        return true;
    }

private:
    static constexpr std::size_t Capacity = MaxIdle + 1;
    static TaskPool instance;

    std::array<Core*, Capacity> slots_{};
    std::size_t count_ = 0;
    bool closed_ = false;
};

template <typename Core>
constinit TaskPool<Core> TaskPool<Core>::instance{};

}  // namespace Vyr::Detail
