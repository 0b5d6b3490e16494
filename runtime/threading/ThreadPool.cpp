/*
 * Runs queued work on a fixed set of worker threads behind one process-wide pool. The static front
 * checks the argument and forwards to the pool, whose queue, counter, stop flag and handler share
 * one mutex. A worker takes the oldest item, runs it with the mutex released, and then retakes the
 * mutex to count it finished. Exceptions from an item go to the handler in force, or to standard
 * error.
 */
#include "runtime/threading/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"

namespace Vyr
{

namespace
{

class Pool
{
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    Pool(Pool&&) = delete;
    Pool& operator=(Pool&&) = delete;

    ~Pool()
    {
        {
            const std::lock_guard lock(mutex);
            // Set under the mutex, so that a worker that has just found nothing to do cannot miss
            // the wake-up that follows.
            stopping = true;
        }
        workAvailable.notify_all();
        // jthread members join on destruction; queued work still runs first.
        workers.clear();
    }

    void Run(std::function<void()> work)
    {
        {
            const std::lock_guard lock(mutex);
            if (workers.empty())
            {
                // The hardware count may be reported as 0, so at least two workers start: 0 gives
                // 2, 8 gives 8. The new threads wait on the mutex held here until the first item
                // is queued.
                const std::size_t count = std::max(2U, std::thread::hardware_concurrency());
                workers.reserve(count);
                for (std::size_t i = 0; i < count; ++i)
                {
                    workers.emplace_back([this] { WorkLoop(); });
                }
            }
            queue.push_back(std::move(work));
            // Counts queued and running items alike, so an item taken off the queue still keeps
            // the pool from looking idle.
            ++pending;
        }
        workAvailable.notify_one();
    }

    // Must not be called from a work item: that item stays pending until it returns, so the wait
    // would never end.
    void WaitIdle()
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return pending == 0; });
    }

    ThreadPool::UnhandledExceptionHandler SetHandler(ThreadPool::UnhandledExceptionHandler handler)
    {
        const std::lock_guard lock(mutex);
        return std::exchange(unhandled, std::move(handler));
    }

private:
    void WorkLoop()
    {
        std::unique_lock lock(mutex);
        while (true)
        {
            workAvailable.wait(lock, [this] { return stopping || !queue.empty(); });
            // Waking to an empty queue means the pool is stopping; while items remain, a stopping
            // worker carries on with them.
            if (queue.empty())
            {
                return;
            }
            std::function<void()> work = std::move(queue.front());
            queue.pop_front();
            // Released while the item runs, since the item may queue more work and reporting its
            // exception takes this same non-recursive mutex.
            lock.unlock();
            Execute(work);
            // The work's captures die here, before the pool counts it finished, so that a waiter
            // of WaitIdle sees everything the work held released.
            work = nullptr;
            lock.lock();
            if (--pending == 0)
            {
                idle.notify_all();
            }
        }
    }

    void Execute(std::function<void()>& work)
    {
        try
        {
            work();
        }
        catch (...)
        {
            Report(std::current_exception());
        }
    }

    void Report(const std::exception_ptr& exception)
    {
        ThreadPool::UnhandledExceptionHandler handler;
        {
            const std::lock_guard lock(mutex);
            // Copied so that the handler runs without the mutex and survives being replaced during
            // the call.
            handler = unhandled;
        }
        try
        {
            if (handler)
            {
                handler(exception);
                return;
            }
            std::fprintf(stderr, "unhandled exception on a worker thread: %s\n",
                         ExceptionToString(exception).c_str());
        }
        catch (...)
        {
            std::fputs("unhandled exception on a worker thread, and its report failed\n", stderr);
        }
    }

    std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    std::size_t pending = 0;
    bool stopping = false;
    ThreadPool::UnhandledExceptionHandler unhandled;
    std::vector<std::jthread> workers;
};

Pool& Instance()
{
    static Pool pool;
    return pool;
}

}  // namespace

void ThreadPool::Run(std::function<void()> work)
{
    if (!work)
    {
        throw ArgumentNullException("work");
    }
    Instance().Run(std::move(work));
}

void ThreadPool::WaitIdle()
{
    Instance().WaitIdle();
}

ThreadPool::UnhandledExceptionHandler ThreadPool::SetUnhandledExceptionHandler(
    UnhandledExceptionHandler handler)
{
    return Instance().SetHandler(std::move(handler));
}

}  // namespace Vyr
