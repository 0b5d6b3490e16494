#pragma once

#include <functional>

#include "core/Object.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

class MainThreadSynchronizationContext;

/// Work for the thread pool whose awaiter goes on on the main thread.
class ThreadTask : public Object
{
public:
    /// Runs `action` on a thread-pool thread. The returned task completes on the main thread, in
    /// the main-thread context's next drain after the action has finished; an exception of the
    /// action faults it there. Needs the main-thread synchronization context registered; when that
    /// context closes first, the wait is abandoned (the awaiting coroutine is destroyed) and the
    /// late completion is dropped. Call on the main thread.
    [[nodiscard]] static VyrTask RunAsync(std::function<void()> action);

private:
    friend class MainThreadSynchronizationContext;
    /// Abandons the waits that the closing main-thread context would have resumed.
    static void AbandonPending() noexcept;
};

}  // namespace Vyr
