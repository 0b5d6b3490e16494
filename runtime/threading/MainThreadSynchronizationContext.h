#pragma once

#include <memory>

#include "core/ISingleton.h"
#include "core/Singleton.h"
#include "runtime/threading/ThreadSynchronizationContext.h"

namespace Vyr
{

/// The one way back to the main thread. Registered first of all singletons, so each frame starts
/// by running the work posted to it (which therefore still sees the previous frame's time). It
/// installs its context as the main thread's current one; `Post` is safe from any thread.
class MainThreadSynchronizationContext final : public Singleton<MainThreadSynchronizationContext>,
                                               public ISingletonUpdate
{
public:
    using Action = ThreadSynchronizationContext::Action;

    /// Constructed on the main thread, whose current context it becomes; it declares that
    /// thread the `MainThread`.
    MainThreadSynchronizationContext();
    MainThreadSynchronizationContext(const MainThreadSynchronizationContext&) = delete;
    MainThreadSynchronizationContext& operator=(const MainThreadSynchronizationContext&) = delete;
    MainThreadSynchronizationContext(MainThreadSynchronizationContext&&) = delete;
    MainThreadSynchronizationContext& operator=(MainThreadSynchronizationContext&&) = delete;
    ~MainThreadSynchronizationContext() override;

    void Post(Action action) { threadSynchronizationContext->Post(std::move(action)); }
    void Post(SynchronizationContext::SendOrPostCallback callback, void* state)
    {
        threadSynchronizationContext->Post(callback, state);
    }

    /// The queue itself, for threads that post after the main thread may have closed the frame
    /// loop: holding it keeps their posts safe (they are dropped).
    [[nodiscard]] const std::shared_ptr<ThreadSynchronizationContext>& Context() const noexcept
    {
        return threadSynchronizationContext;
    }

    void Update() override { threadSynchronizationContext->Update(); }

    /// Drops the queued work, refuses later posts, abandons the `ThreadTask::RunAsync` waits it
    /// would have resumed and uninstalls the context.
    void Dispose() override;

private:
    std::shared_ptr<ThreadSynchronizationContext> threadSynchronizationContext;
};

}  // namespace Vyr
