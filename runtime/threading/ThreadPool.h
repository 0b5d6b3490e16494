#pragma once

#include <exception>
#include <functional>

namespace Vyr
{

/// The process's pool of worker threads, for work that must not hold up the frame: archive
/// checks and unpacking, `ThreadTask::RunAsync`. Workers start on first use and are joined at
/// process exit. Safe from any thread.
class ThreadPool
{
public:
    ThreadPool() = delete;

    using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;

    /// Queues `work` for a worker. An exception that escapes it goes to the unhandled-exception
    /// handler; the worker lives on.
    static void Run(std::function<void()> work);

    /// Blocks until every queued work item has finished, including work queued meanwhile.
    static void WaitIdle();

    /// Where exceptions that escape work items go (the engine's unhandled-exception event); an
    /// empty handler restores the default, which writes them to standard error. Returns the
    /// handler it replaces.
    static UnhandledExceptionHandler SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);
};

}  // namespace Vyr
