#pragma once

#include <type_traits>
#include <vector>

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

/// A set of callbacks that `Cancel()` runs once. An operation that can be cut short registers a
/// callback that ends it early and removes it again when it ends by itself; the operation, not
/// the token, decides what ending early means. A cancelled token stays cancelled.
///
/// The set is a small vector that keeps its capacity while the token is reused, so adding and
/// removing allocate only when the token holds more callbacks than ever before. A token must
/// outlive the callbacks registered on it (`CancellationRegistration` makes that a scope).
/// Main thread only. A waiting operation typically reads:
///
///     VyrTask tcs = VyrTask::Create(true);
///     auto onCancel = [&] { if (Stop(id)) tcs.SetResult(); };
///     const CancellationRegistration registration(token, CancellationCallback::Of(onCancel));
///     co_await tcs;
class VyrCancellationToken
{
public:
    VyrCancellationToken() = default;
    VyrCancellationToken(const VyrCancellationToken&) = delete;
    VyrCancellationToken& operator=(const VyrCancellationToken&) = delete;
    VyrCancellationToken(VyrCancellationToken&&) = delete;
    VyrCancellationToken& operator=(VyrCancellationToken&&) = delete;
    ~VyrCancellationToken();

    /// Adds the callback; one equal to a registered callback is held once. On a cancelled token
    /// throws `ObjectDisposedException` and adds nothing.
    void Add(CancellationCallback callback);
    template <typename Callable>
    requires std::is_invocable_v<Callable&>
    void Add(Callable& callable) { Add(CancellationCallback::Of(callable)); }
    /// A temporary has no lasting identity to remove it by.
    template <typename Callable>
    requires(!std::is_reference_v<Callable> &&
             !std::is_same_v<Callable, CancellationCallback>) void Add(Callable&& callable) = delete;

    /// Removes the callback; on a cancelled token nothing is registered any more. During
    /// `Cancel()` a callback removed before its turn does not run: its owner may be gone.
    void Remove(CancellationCallback callback) noexcept;
    template <typename Callable>
    requires std::is_invocable_v<Callable&>
    void Remove(Callable& callable) noexcept { Remove(CancellationCallback::Of(callable)); }

    /// True once the token has been cancelled.
    [[nodiscard]] bool IsDispose() const noexcept { return cancelled_; }

    /// Cancels the token and runs every registered callback once, in the order they were added.
    /// The token counts as cancelled while they run. A callback's exception goes to
    /// `VyrTask::ExceptionHandler` and the remaining callbacks still run, so no operation misses
    /// its cancellation. On a cancelled token does nothing.
    void Cancel();

private:
    struct CancelRun;

    std::vector<CancellationCallback> actions_;
    CancelRun* running_ = nullptr;
    bool cancelled_ = false;
};

/// Keeps a callback registered on a token for a scope: an operation holds one in its coroutine
/// frame, so the callback leaves the token both when the operation ends by itself and when its
/// frame is abandoned. An absent token registers nothing.
class CancellationRegistration
{
public:
    CancellationRegistration(VyrCancellationToken* token, CancellationCallback callback)
        : token_(token), callback_(callback)
    {
        if (token_ != nullptr)
        {
            token_->Add(callback_);
        }
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    CancellationRegistration(CancellationRegistration&&) = delete;
    CancellationRegistration& operator=(CancellationRegistration&&) = delete;
    ~CancellationRegistration()
    {
        if (token_ != nullptr)
        {
            token_->Remove(callback_);
        }
    }

private:
    VyrCancellationToken* token_;
    CancellationCallback callback_;
};

}  // namespace Vyr
