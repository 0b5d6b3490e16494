/*
 * Makes the constructing thread the main thread with a shared callback queue as its current
 * context, and on disposal closes that queue before abandoning the waits it would have resumed.
 */
#include "runtime/threading/MainThreadSynchronizationContext.h"

#include "core/MainThread.h"
#include "runtime/threading/ThreadTask.h"

namespace Vyr
{

MainThreadSynchronizationContext::MainThreadSynchronizationContext()
    : threadSynchronizationContext(std::make_shared<ThreadSynchronizationContext>())
{
    MainThread::Bind();
    SynchronizationContext::SetSynchronizationContext(threadSynchronizationContext.get());
}

MainThreadSynchronizationContext::~MainThreadSynchronizationContext()
{
    if (!IsDisposed())
    {
        MainThreadSynchronizationContext::Dispose();
    }
}

void MainThreadSynchronizationContext::Dispose()
{
    threadSynchronizationContext->Close();
    ThreadTask::AbandonPending();
    // The slot holds a raw pointer, so it is cleared here, but not if another context has replaced
    // this one.
    if (SynchronizationContext::Current() == threadSynchronizationContext.get())
    {
        SynchronizationContext::SetSynchronizationContext(nullptr);
    }
}

}  // namespace Vyr
