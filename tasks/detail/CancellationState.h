#pragma once

#include <vector>

#include "tasks/detail/CancellationCallback.h"
#include "tasks/detail/CountedRef.h"

namespace Vyr::Detail
{

/// What a cancellation token and the registrations on it share: the set of callbacks and the
/// cancelled mark. The token and every registration hold a counted reference, and so does a
/// running `Cancel()`, so any of them may go away first: a registration that ends after its
/// token leaves a state that nobody can cancel any more, and a callback may destroy the token
/// while the others still run.
///
/// The set is a small vector that keeps its capacity while the token is reused, so adding and
/// removing allocate only when the token holds more callbacks than ever before.
class CancellationState final : public Counted<CancellationState>
{
public:
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;
    CancellationState(CancellationState&&) = delete;
    CancellationState& operator=(CancellationState&&) = delete;
    ~CancellationState() = default;

    [[nodiscard]] bool IsCancelled() const noexcept { return cancelled_; }
    /// True once the token that owned this state is gone: nobody can cancel it any more.
    [[nodiscard]] bool IsOrphaned() const noexcept { return orphaned_; }
    void Orphan() noexcept { orphaned_ = true; }

    /// See `VyrCancellationToken`.
    void Add(CancellationCallback callback);
    void Remove(CancellationCallback callback) noexcept;
    void Cancel();

private:
    friend class Counted<CancellationState>;
    struct CancelRun;

    CancellationState() noexcept = default;

    std::vector<CancellationCallback> actions_;
    CancelRun* running_ = nullptr;
    bool cancelled_ = false;
    bool orphaned_ = false;
};

}  // namespace Vyr::Detail
