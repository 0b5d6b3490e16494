#include "runtime/locks/WaitCoroutineLock.h"

#include <utility>

#include "core/errors/Exception.h"

namespace Vyr
{

std::shared_ptr<WaitCoroutineLock> WaitCoroutineLock::Create()
{
    auto request = std::make_shared<WaitCoroutineLock>();
    request->tcs = VyrTaskT<CoroutineLock>::Create(true);
    return request;
}

void WaitCoroutineLock::SetResult(CoroutineLock coroutineLock)
{
    if (!tcs)
    {
        throw NullReferenceException("SetResult tcs is null");
    }
    // Cleared first: the waiter resumes inside SetResult and may look at this request again.
    const VyrTaskT<CoroutineLock> task = std::exchange(tcs, {});
    task.SetResult(std::move(coroutineLock));
}

void WaitCoroutineLock::SetException(std::exception_ptr e)
{
    if (!tcs)
    {
        throw NullReferenceException("SetException tcs is null");
    }
    const VyrTaskT<CoroutineLock> task = std::exchange(tcs, {});
    task.SetException(std::move(e));
}

void WaitCoroutineLock::Abandon() noexcept
{
    const VyrTaskT<CoroutineLock> task = std::exchange(tcs, {});
    task.Abandon();
}

}  // namespace Vyr
