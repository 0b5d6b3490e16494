#pragma once

#include <type_traits>

namespace Vyr
{

/// A callback without arguments, compared by identity: a function and the object it runs on.
/// `Of(callable)` names a callable object by its address, so the same object added twice is
/// one callback and removing it needs nothing but the object; the object must stay where it
/// is while it is registered (a local of the waiting coroutine's frame does).
class CancellationCallback
{
public:
    using Function = void (*)(void* target);

    constexpr CancellationCallback() noexcept = default;
    constexpr CancellationCallback(Function function, void* target) noexcept
        : function_(function), target_(target)
    {
    }

    template <typename Callable>
    requires std::is_invocable_v<Callable&>
    [[nodiscard]] static CancellationCallback Of(Callable& callable) noexcept
    {
        return {&InvokeTarget<Callable>, const_cast<void*>(static_cast<const void*>(&callable))};
    }

    [[nodiscard]] explicit operator bool() const noexcept { return function_ != nullptr; }
    void operator()() const { function_(target_); }

    friend bool operator==(const CancellationCallback&, const CancellationCallback&) = default;

private:
    template <typename Callable>
    static void InvokeTarget(void* target)
    {
        (*static_cast<Callable*>(target))();
    }

    Function function_ = nullptr;
    void* target_ = nullptr;
};

}  // namespace Vyr
