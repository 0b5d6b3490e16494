#include "tasks/detail/CancellationState.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "tasks/ExceptionHandler.h"

namespace Vyr::Detail
{

// The callbacks a running `Cancel()` has taken out of the set, so that a callback may remove a
// later one while they run; it keeps the state alive for as long.
struct CancellationState::CancelRun
{
    CountedRef<CancellationState> state;
    std::vector<CancellationCallback> callbacks;
    std::size_t next = 0;
};

void CancellationState::Add(CancellationCallback callback)
{
    MainThread::Check("VyrCancellationToken");
    if (cancelled_)
    {
        throw ObjectDisposedException("VyrCancellationToken is cancelled: no callback can be added");
    }
    if (!callback || std::find(actions_.begin(), actions_.end(), callback) != actions_.end())
    {
        return;
    }
    actions_.push_back(callback);
}

void CancellationState::Remove(CancellationCallback callback) noexcept
{
    MainThread::Check("VyrCancellationToken");
    if (running_ != nullptr)
    {
        std::vector<CancellationCallback>& pending = running_->callbacks;
        const auto found =
            std::find(pending.begin() + static_cast<std::ptrdiff_t>(running_->next), pending.end(), callback);
        if (found != pending.end())
        {
            *found = {};
        }
        return;
    }
    if (cancelled_)
    {
        return;
    }
    const auto found = std::find(actions_.begin(), actions_.end(), callback);
    if (found != actions_.end())
    {
        actions_.erase(found);
    }
}

void CancellationState::Cancel()
{
    MainThread::Check("VyrCancellationToken");
    if (cancelled_)
    {
        return;
    }
    cancelled_ = true;
    CancelRun run{CountedRef<CancellationState>(this), std::exchange(actions_, {})};
    running_ = &run;
    while (run.next < run.callbacks.size())
    {
        const CancellationCallback callback = run.callbacks[run.next++];
        if (!callback)
        {
            continue;
        }
        try
        {
            callback();
        }
        catch (...)
        {
            ReportUnobserved(std::current_exception());
        }
    }
    running_ = nullptr;
}

}  // namespace Vyr::Detail
