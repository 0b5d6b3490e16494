#include "runtime/locks/CoroutineLockComponent.h"

#include <memory>
#include <string>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "runtime/locks/CoroutineLockType.h"
#include "runtime/locks/WaitCoroutineLock.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/timers/TimerComponent.h"
#include "runtime/timers/TimerCoreInvokeType.h"

namespace Vyr
{
namespace
{

void ThrowIfOutOfRange(std::int32_t coroutineLockType)
{
    if (coroutineLockType < 0 || coroutineLockType >= CoroutineLockType::Max)
    {
        throw ArgumentOutOfRangeException(Format("coroutine lock type out of range: {0} (0 to {1})",
                                                 coroutineLockType, CoroutineLockType::Max - 1));
    }
}

void RemoveTimeout(WaitCoroutineLock& request)
{
    if (request.TimerId == 0)
    {
        return;
    }
    if (TimerComponent* timers = TimerComponent::Instance())
    {
        timers->Remove(request.TimerId);
    }
    request.TimerId = 0;
}

}  // namespace

CoroutineLockComponent::CoroutineLockComponent()
{
    // Main thread only, like everything here.
    static std::uint64_t lastSerial = 0;
    serial = ++lastSerial;
    list.reserve(CoroutineLockType::Max);
    for (std::int32_t type = 0; type < CoroutineLockType::Max; ++type)
    {
        list.emplace_back(type);
    }
}

VyrTaskT<CoroutineLock> CoroutineLockComponent::Wait(std::int32_t coroutineLockType, std::int64_t key,
                                                     std::int32_t time)
{
    if (closed)
    {
        throw ObjectDisposedException("CoroutineLockComponent");
    }
    ThrowIfOutOfRange(coroutineLockType);
    CoroutineLockQueueType& queueType = list[static_cast<std::size_t>(coroutineLockType)];
    CoroutineLockQueue* queue = queueType.TryGetValue(key);
    if (queue == nullptr)
    {
        // A queue exists exactly while its key is held or being handed on, so a key without one
        // is free: it is taken at once, without waiting for a frame.
        queueType.Add(key);
        co_return CoroutineLock::Create(coroutineLockType, key, 1);
    }

    // Checked before the request joins the queue, which must hold only requests someone awaits.
    TimerComponent* timers = time > 0 ? TimerComponent::Instance() : nullptr;
    if (time > 0 && timers == nullptr)
    {
        throw InvalidOperationException("coroutine lock time-out needs the timer component");
    }
    const std::shared_ptr<WaitCoroutineLock> request = WaitCoroutineLock::Create();
    queue->Add(request);
    if (timers != nullptr)
    {
        request->TimerId = timers->NewOnceTimer(TimeHelper::ClientFrameTime() + time,
                                                TimerCoreInvokeType::CoroutineTimeout, request);
    }
    co_return co_await request->Task();
}

void CoroutineLockComponent::RunNextCoroutine(std::int32_t coroutineLockType, std::int64_t key,
                                              std::int32_t level)
{
    if (closed)
    {
        return;
    }
    ThrowIfOutOfRange(coroutineLockType);
    // Exactly at the limit, so that a chain warns once, when its 99th holder releases.
    if (level == WarningLevel)
    {
        Log::Warning("too much coroutine level: {0} {1}", coroutineLockType, key);
    }
    nextFrameRun.push_back(NextRun{coroutineLockType, key, level});
}

void CoroutineLockComponent::Update()
{
    // Tested before each entry: a holder resumed here that releases at once hands on in this
    // same update.
    while (!nextFrameRun.empty())
    {
        const NextRun run = nextFrameRun.front();
        nextFrameRun.pop_front();
        Notify(run);
    }
}

void CoroutineLockComponent::Notify(const NextRun& run)
{
    CoroutineLockQueueType& queueType = list[static_cast<std::size_t>(run.Type)];
    CoroutineLockQueue* queue = queueType.TryGetValue(run.Key);
    if (queue == nullptr)
    {
        return;
    }
    const std::shared_ptr<WaitCoroutineLock> request = queue->TakeNextWaiting();
    if (request == nullptr)
    {
        queueType.Remove(run.Key);  // nobody waits: the key is free again
        return;
    }
    // The queue stays while the new holder has the key, even when no one waits behind it.
    RemoveTimeout(*request);
    request->SetResult(CoroutineLock::Create(run.Type, run.Key, run.Level));
}

void CoroutineLockComponent::Dispose()
{
    closed = true;
    nextFrameRun.clear();
    for (CoroutineLockQueueType& queueType : list)
    {
        for (auto& [key, queue] : queueType.TakeAll())
        {
            for (const std::shared_ptr<WaitCoroutineLock>& request : queue->TakeAll())
            {
                RemoveTimeout(*request);
                // Destroys the waiting coroutine and, up its chain, everything awaiting it; locks
                // those frames held are released into this closed component, which ignores them.
                request->Abandon();
            }
        }
    }
    list.clear();
}

}  // namespace Vyr
