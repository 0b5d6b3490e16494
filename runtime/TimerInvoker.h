#pragma once

#include <cstdint>

#include "runtime/TimerCallback.h"

namespace Vyr::Detail
{

// Interim seam until the event system lands: the timer component calls its handlers through
// here, and this is the one place that will call EventSystem::Invoke<TimerCallback>(type, ...).
using TimerInvokeFunction = void (*)(std::int32_t type, const TimerCallback& callback);

/// Replaces the handler lookup; null restores the default, which knows only
/// the core's own handlers.
void SetTimerInvoker(TimerInvokeFunction invoker) noexcept;

/// Calls the timer handler registered for `type`; throws when there is none.
void InvokeTimerHandler(std::int32_t type, const TimerCallback& callback);

}  // namespace Vyr::Detail
