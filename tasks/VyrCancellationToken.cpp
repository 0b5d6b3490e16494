/*
 * Holds callbacks until Cancel moves them into a record on its stack and runs them in order. While
 * running_ points at that record, Remove works on it and the destructor marks it, so a callback
 * may do either in the middle of the run.
 */
#include "tasks/VyrCancellationToken.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/errors/Exception.h"
#include "tasks/ExceptionHandler.h"

namespace Vyr
{

// The callbacks a running `Cancel()` has taken out of the token, kept on its stack so that a
// callback may remove a later one, or even destroy the token, while they run.
struct VyrCancellationToken::CancelRun
{
    std::vector<CancellationCallback> callbacks;
    // Index of the first callback not yet taken; those before it have run, are running or were
    // skipped.
    std::size_t next = 0;
    bool tokenAlive = true;
};

VyrCancellationToken::~VyrCancellationToken()
{
    if (running_ != nullptr)
    {
        running_->tokenAlive = false;
    }
}

void VyrCancellationToken::Add(CancellationCallback callback)
{
    if (cancelled_)
    {
        throw ObjectDisposedException("VyrCancellationToken is cancelled: no callback can be added");
    }
    // Empty and duplicate callbacks are ignored silently, but on a cancelled token even these
    // throw.
    if (!callback || std::find(actions_.begin(), actions_.end(), callback) != actions_.end())
    {
        return;
    }
    actions_.push_back(callback);
}

void VyrCancellationToken::Remove(CancellationCallback callback) noexcept
{
    if (running_ != nullptr)
    {
        std::vector<CancellationCallback>& pending = running_->callbacks;
        // Blanks the entry rather than erasing it, so the positions the loop in Cancel relies on
        // do not shift.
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

void VyrCancellationToken::Cancel()
{
    if (cancelled_)
    {
        return;
    }
    // Set before any callback runs, so a nested Cancel returns at once.
    cancelled_ = true;
    CancelRun run{std::exchange(actions_, {})};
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
            Detail::ReportUnobserved(std::current_exception());
        }
    }
    // A callback may have destroyed the token, so its fields are touched only if the record says
    // it still lives.
    if (run.tokenAlive)
    {
        running_ = nullptr;
    }
}

}  // namespace Vyr
