#include "tasks/detail/ResumptionLoop.h"

namespace Vyr::Detail
{

constinit ResumptionLoop::State ResumptionLoop::state{};

}  // namespace Vyr::Detail
