#pragma once

#include <type_traits>

#include "tasks/detail/CancellationCallback.h"
#include "tasks/detail/CancellationState.h"

namespace Vyr
{

/// A set of callbacks that `Cancel()` runs once. An operation that can be cut short registers a
/// callback that ends it early and removes it again when it ends by itself; the operation, not
/// the token, decides what ending early means. A cancelled token stays cancelled.
///
/// The token and the registrations on it share one counted state, so they may go away in either
/// order: a token destroyed while waits are registered on it cancels nothing (the waits go on
/// until they end by themselves), and a registration that ends after its token leaves nothing
/// behind. Adding and removing allocate only when the token holds more callbacks than ever
/// before. Main thread only. A waiting operation typically reads:
///
///     VyrTask tcs = VyrTask::Create(true);
///     auto onCancel = [&] { if (Stop(id)) tcs.SetResult(); };
///     const CancellationRegistration registration(token, CancellationCallback::Of(onCancel));
///     co_await tcs;
class VyrCancellationToken
{
public:
    VyrCancellationToken() : state_(Detail::CancellationState::Make()) {}
    VyrCancellationToken(const VyrCancellationToken&) = delete;
    VyrCancellationToken& operator=(const VyrCancellationToken&) = delete;
    VyrCancellationToken(VyrCancellationToken&&) = delete;
    VyrCancellationToken& operator=(VyrCancellationToken&&) = delete;
    ~VyrCancellationToken() { state_->Orphan(); }

    /// Adds the callback; one equal to a registered callback is held once. On a cancelled token
    /// throws `ObjectDisposedException` and adds nothing.
    void Add(CancellationCallback callback) { state_->Add(callback); }
    template <typename Callable>
    requires std::is_invocable_v<Callable&>
    void Add(Callable& callable) { Add(CancellationCallback::Of(callable)); }
    /// A temporary has no lasting identity to remove it by.
    template <typename Callable>
    requires(!std::is_reference_v<Callable> &&
             !std::is_same_v<Callable, CancellationCallback>) void Add(Callable&& callable) = delete;

    /// Removes the callback; on a cancelled token nothing is registered any more. During
    /// `Cancel()` a callback removed before its turn does not run: its owner may be gone.
    void Remove(CancellationCallback callback) noexcept { state_->Remove(callback); }
    template <typename Callable>
    requires std::is_invocable_v<Callable&>
    void Remove(Callable& callable) noexcept { Remove(CancellationCallback::Of(callable)); }

    /// True once the token has been cancelled.
    [[nodiscard]] bool IsDispose() const noexcept { return state_->IsCancelled(); }

    /// Cancels the token and runs every registered callback once, in the order they were added.
    /// The token counts as cancelled while they run. A callback's exception goes to
    /// `VyrTask::ExceptionHandler` and the remaining callbacks still run, so no operation misses
    /// its cancellation. A callback may destroy the token. On a cancelled token does nothing.
    void Cancel() { state_->Cancel(); }

private:
    friend class CancellationRegistration;
    friend class VyrCancelationTokenHelper;

    Detail::CountedRef<Detail::CancellationState> state_;
};

/// Keeps a callback registered on a token for a scope: an operation holds one in its coroutine
/// frame, so the callback leaves the token both when the operation ends by itself and when its
/// frame is abandoned, also when the token is gone by then. An absent token registers nothing.
class CancellationRegistration
{
public:
    CancellationRegistration(VyrCancellationToken* token, CancellationCallback callback)
        : state_(token != nullptr ? token->state_ : Detail::CountedRef<Detail::CancellationState>()),
          callback_(callback)
    {
        if (state_)
        {
            state_->Add(callback_);
        }
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    CancellationRegistration(CancellationRegistration&&) = delete;
    CancellationRegistration& operator=(CancellationRegistration&&) = delete;
    ~CancellationRegistration()
    {
        if (state_)
        {
            state_->Remove(callback_);
        }
    }

private:
    Detail::CountedRef<Detail::CancellationState> state_;
    CancellationCallback callback_;
};

}  // namespace Vyr
