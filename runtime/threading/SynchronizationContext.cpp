/*
 * Keeps one current context per thread and gives the base behaviour of handing work over: posting
 * goes to the thread pool, sending calls straight through.
 */
#include "runtime/threading/SynchronizationContext.h"

#include "runtime/threading/ThreadPool.h"

namespace Vyr
{

namespace
{

// Not owned: whoever installs a context must uninstall it before destroying it.
thread_local SynchronizationContext* current = nullptr;

}  // namespace

void SynchronizationContext::Post(SendOrPostCallback callback, void* state)
{
    ThreadPool::Run([callback, state] { callback(state); });
}

void SynchronizationContext::Send(SendOrPostCallback callback, void* state)
{
    callback(state);
}

SynchronizationContext* SynchronizationContext::Current() noexcept
{
    return current;
}

void SynchronizationContext::SetSynchronizationContext(SynchronizationContext* context) noexcept
{
    current = context;
}

}  // namespace Vyr
