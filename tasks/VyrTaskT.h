#pragma once

#include <string_view>
#include <utility>

#include "tasks/VyrTask.h"
#include "tasks/detail/TaskHandle.h"

namespace Vyr
{

template <typename T>
class VyrAsyncTaskMethodBuilderT;

/// The awaitable result of an asynchronous operation with a value of type T: `VyrTask` with a
/// value. Each T has its own pool, with its own bound; a task's value is released when its
/// result has been read, so the pool keeps no references to results. Its fire-and-forget
/// faults go to `VyrTask::ExceptionHandler`.
template <typename T>
class [[nodiscard]] VyrTaskT : public Detail::TaskHandle<T>
{
    using Base = Detail::TaskHandle<T>;
    using Core = typename Base::Core;

public:
    static_assert(!std::is_void_v<T> && !std::is_reference_v<T>, "use VyrTask for no result; T is a value");

    using promise_type = VyrAsyncTaskMethodBuilderT<T>;

    static constexpr std::string_view PendingResultMessage =
        "Vyrask does not allow call GetResult directly when task not completed. Please use 'await'.";

    VyrTaskT() noexcept = default;
    VyrTaskT(const VyrTaskT&) noexcept = default;
    [[gnu::always_inline]] VyrTaskT(VyrTaskT&&) noexcept = default;
    VyrTaskT& operator=(const VyrTaskT&) noexcept = default;
    VyrTaskT& operator=(VyrTaskT&&) noexcept = default;
    // Inlined wherever a task goes away, as the handle's own destructor is.
    [[gnu::always_inline]] ~VyrTaskT() = default;

    /// See `VyrTask::Create`; the pool is this T's.
    [[nodiscard]] static VyrTaskT Create(bool fromPool) { return VyrTaskT(Core::Create(fromPool)); }

    /// Idle tasks in this T's pool (at most 1001).
    [[nodiscard]] static std::size_t PoolCount() noexcept
    {
        return Detail::TaskPool<Core>::Instance().Count();
    }

    /// Completes the task with `result` and runs its continuation inside this call.
    void SetResult(T result) const { this->Get().SetResult(std::move(result)); }

    /// Ends an await and returns the value; see `VyrTask::GetResult`. An unpooled task gives a
    /// copy of its value to every reader (a move-only value is moved out to the first).
    [[nodiscard]] T GetResult() const { return this->Get().GetResult(PendingResultMessage); }

    /// Runs the task fire-and-forget; its value is discarded, a fault goes to the hook.
    void Coroutine() const { this->StartDetached(); }

    [[nodiscard]] const VyrTaskT& GetAwaiter() const noexcept { return *this; }

    // Not [[nodiscard]]: a caller may await a valued task only for its completion.
    T await_resume() const { return GetResult(); }  // NOLINT(modernize-use-nodiscard)

private:
    explicit VyrTaskT(Core* adopted) noexcept : Base(adopted) {}
};

}  // namespace Vyr

#include "tasks/detail/VyrAsyncTaskMethodBuilderT.h"
