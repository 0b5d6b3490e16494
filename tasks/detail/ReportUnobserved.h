#pragma once

#include <exception>

namespace Vyr::Detail
{

/// Hands an exception that nobody can await to `VyrTask::ExceptionHandler`. Declared apart from
/// the hook itself so that the task machinery reports faults without pulling in the hook's
/// handler list (and `std::function`) wherever a task type is named.
void ReportUnobserved(const std::exception_ptr& exception) noexcept;

}  // namespace Vyr::Detail
