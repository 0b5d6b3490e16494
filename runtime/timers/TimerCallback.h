#pragma once

#include <any>

namespace Vyr
{

/// What an invoked timer handler receives: the argument its timer was created with.
struct TimerCallback
{
    std::any Args;
};

}  // namespace Vyr
