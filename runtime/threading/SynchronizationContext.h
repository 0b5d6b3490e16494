#pragma once

namespace Vyr
{

/// Where a thread wants work handed back to it. Each thread has a current context (none at
/// first); code that finishes work elsewhere posts the continuation to the context that was
/// current where the work was awaited.
class SynchronizationContext
{
public:
    using SendOrPostCallback = void (*)(void* state);

    SynchronizationContext() = default;
    SynchronizationContext(const SynchronizationContext&) = delete;
    SynchronizationContext& operator=(const SynchronizationContext&) = delete;
    SynchronizationContext(SynchronizationContext&&) = delete;
    SynchronizationContext& operator=(SynchronizationContext&&) = delete;
    virtual ~SynchronizationContext() = default;

    /// Runs `callback(state)` later; the base runs it on the thread pool.
    virtual void Post(SendOrPostCallback callback, void* state);
    /// Runs `callback(state)` now, on the calling thread.
    virtual void Send(SendOrPostCallback callback, void* state);

    /// The calling thread's context, or null.
    [[nodiscard]] static SynchronizationContext* Current() noexcept;
    static void SetSynchronizationContext(SynchronizationContext* context) noexcept;
};

}  // namespace Vyr
