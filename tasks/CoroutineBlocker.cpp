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
    tcs_ = VyrTask::Create(true);
    // A sub-coroutine may have been abandoned while the subs were started, before there was a
    // wait to abandon: then the await below destroys this frame instead of leaving it stranded.
    AbandonIfUnreachable();
    // Await a copy: counting down clears the field before it completes the task.
    const VyrTask waiting = tcs_;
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
