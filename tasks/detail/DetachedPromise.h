#pragma once

#include <coroutine>
#include <exception>

#include "tasks/detail/FrameAllocator.h"
#include "tasks/detail/ReportUnobserved.h"

namespace Vyr::Detail
{

/// The promise of methods that return no task (`VyrVoid`, `VyrTaskCompleted`): the body runs at
/// once, inside the call; nobody can receive its failure, so an escaping exception goes to
/// `VyrTask::ExceptionHandler`, synchronously, inside the step that failed.
template <typename Result>
class DetachedPromise : public FrameAllocated
{
public:
    [[nodiscard]] Result get_return_object() const noexcept { return {}; }
    [[nodiscard]] std::suspend_never initial_suspend() const noexcept { return {}; }
    [[nodiscard]] std::suspend_never final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { ReportUnobserved(std::current_exception()); }
};

}  // namespace Vyr::Detail
