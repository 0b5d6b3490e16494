#include "tasks/CoroutineBlocker.h"

#include <utility>

namespace Vyr
{

VyrTask CoroutineBlocker::WaitAsync()
{
    if (count_ <= 0)
    {
        co_return;
    }
    // Awaited through this copy: counting down, and abandoning, clear the field first.
    const VyrTask waiting = VyrTask::Create(true);
    tcs_ = waiting;
    // A sub-coroutine may have been abandoned while the subs were started, before there was a
    // wait to abandon: then the await below destroys this frame instead of leaving it stranded.
    AbandonIfUnreachable();
    co_await waiting;
}

void CoroutineBlocker::CountDown()
{
    --count_;
    if (count_ <= 0 && tcs_)
    {
        std::exchange(tcs_, {}).SetResult();
    }
}

void CoroutineBlocker::AbandonIfUnreachable() noexcept
{
    if (tcs_ && count_ > running_)
    {
        std::exchange(tcs_, {}).Abandon();
    }
}

}  // namespace Vyr
