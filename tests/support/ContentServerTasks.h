#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"
#include "tasks/VyrVoid.h"
#include "tests/support/ContentServer.h"

namespace Vyr::Test
{

/// The outcome of a task run against the content server: its value, or its fault.
template <typename T>
struct TaskOutcome
{
    bool Done = false;
    std::optional<T> Value;
    std::exception_ptr Fault;

    [[nodiscard]] std::string FaultMessage() const { return Fault ? ExceptionMessage(Fault) : std::string{}; }
};

template <>
struct TaskOutcome<void>
{
    bool Done = false;
    std::exception_ptr Fault;

    [[nodiscard]] std::string FaultMessage() const { return Fault ? ExceptionMessage(Fault) : std::string{}; }
};

namespace Detail
{

template <typename T>
VyrVoid Observe(VyrTaskT<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try
    {
        outcome->Value.emplace(co_await task);
    }
    catch (...)
    {
        outcome->Fault = std::current_exception();
    }
    outcome->Done = true;
}

inline VyrVoid Observe(VyrTask task, std::shared_ptr<TaskOutcome<void>> outcome)
{
    try
    {
        co_await task;
    }
    catch (...)
    {
        outcome->Fault = std::current_exception();
    }
    outcome->Done = true;
}

}  // namespace Detail

/// Pumps the engine's web requests until the task has ended (no frame loop needed).
/// The outcome is shared with the observing coroutine, which may outlive a timed-out wait.
template <typename Task, typename Outcome>
Outcome AwaitWebTask(Task task)
{
    auto outcome = std::make_shared<Outcome>();
    Detail::Observe(std::move(task), outcome);
    PumpWebRequestsUntil([&] { return outcome->Done; });
    return std::move(*outcome);
}

template <typename T>
TaskOutcome<T> AwaitWeb(VyrTaskT<T> task)
{
    return AwaitWebTask<VyrTaskT<T>, TaskOutcome<T>>(std::move(task));
}

inline TaskOutcome<void> AwaitWeb(VyrTask task)
{
    return AwaitWebTask<VyrTask, TaskOutcome<void>>(std::move(task));
}

}  // namespace Vyr::Test
