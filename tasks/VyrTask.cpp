#include "tasks/VyrTask.h"

#include "tasks/ExceptionHandler.h"

namespace Vyr
{

// Constant-initialised, so handlers added by any static initialiser find it ready.
constinit ExceptionHandler VyrTask::ExceptionHandler{};

void Detail::ReportUnobserved(const std::exception_ptr& exception) noexcept
{
    VyrTask::ExceptionHandler.Invoke(exception);
}

}  // namespace Vyr
