#pragma once

// The task library in one include: the task types, the fire-and-forget and always-complete
// return types, the cancellation token, the combinators and the exception hook. Each has its own
// header too, for code that needs only one of them.

#include "tasks/AwaiterStatus.h"
#include "tasks/CoroutineBlocker.h"
#include "tasks/ExceptionHandler.h"
#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskCompleted.h"
#include "tasks/VyrTaskHelper.h"
#include "tasks/VyrTaskT.h"
#include "tasks/VyrVoid.h"
