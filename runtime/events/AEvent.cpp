#include "runtime/events/AEvent.h"

#include "core/logging/Log.h"

namespace Vyr
{

void Detail::LogEventFault(const std::exception_ptr& exception)
{
    Log::Fatal(exception);
}

}  // namespace Vyr
