#include "runtime/threading/ThreadTask.h"

#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/errors/Exception.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/threading/ThreadPool.h"

namespace Vyr
{

namespace
{

// What the worker and the main thread share of one call. The task itself stays on the main
// thread (in `Pending`), so that a completion dropped on a worker never touches it.
struct Work
{
    std::function<void()> Action;
    std::exception_ptr Fault;
};

// The waits in flight, main thread only.
std::unordered_map<const Work*, VyrTask>& Pending()
{
    static std::unordered_map<const Work*, VyrTask> pending;
    return pending;
}

void Complete(const Work& work)
{
    auto& pending = Pending();
    const auto found = pending.find(&work);
    if (found == pending.end())
    {
        return;
    }
    const VyrTask task = std::move(found->second);
    pending.erase(found);
    if (work.Fault)
    {
        task.SetException(work.Fault);
    }
    else
    {
        task.SetResult();
    }
}

}  // namespace

VyrTask ThreadTask::RunAsync(std::function<void()> action)
{
    if (!action)
    {
        throw ArgumentNullException("action");
    }
    const MainThreadSynchronizationContext* main = MainThreadSynchronizationContext::Instance();
    if (main == nullptr)
    {
        throw InvalidOperationException(
            "ThreadTask.RunAsync needs the MainThreadSynchronizationContext registered");
    }
    auto work = std::make_shared<Work>();
    work->Action = std::move(action);
    VyrTask task = VyrTask::Create(true);
    Pending().emplace(work.get(), task);
    ThreadPool::Run(
        [work, context = main->Context()]
        {
            try
            {
                work->Action();
            }
            catch (...)
            {
                work->Fault = std::current_exception();
            }
            // Whatever the action holds is released on its own thread, not on the main thread.
            work->Action = nullptr;
            context->Post([work] { Complete(*work); });
        });
    return task;
}

void ThreadTask::AbandonPending() noexcept
{
    auto pending = std::exchange(Pending(), {});
    for (const auto& [work, task] : pending)
    {
        task.Abandon();
    }
}

}  // namespace Vyr
