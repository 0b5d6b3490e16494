/*
 * Runs operations from start to a single end, either a slice at a time each frame or on the spot
 * for a caller that waits. StartOperation queues and starts an operation, Update steps it until it
 * is done, and Complete records the outcome and runs the callbacks. New operations wait in a
 * separate list until the next Update, so the list being stepped does not change under the loop.
 */
#include "host/assets/AsyncOperation.h"

#include <algorithm>
#include <chrono>

#include "host/engine/WebRequest.h"

namespace Vyr::Assets
{
namespace
{

struct Running
{
    std::vector<std::shared_ptr<AsyncOperationBase>> operations;
    std::vector<std::shared_ptr<AsyncOperationBase>> added;
    std::size_t next = 0;  // where the last frame's slice ran out, so nothing starves
    std::int64_t sliceMs = 30;
};

Running& State()
{
    static Running running;
    return running;
}

}  // namespace

AsyncOperationBase::CallbackId AsyncOperationBase::AddCompleted(Callback callback)
{
    if (IsDone())
    {
        callback(*this);
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean that the callback ran at once.
    callbacks_.emplace_back(++lastId_, std::move(callback));
    return lastId_;
}

void AsyncOperationBase::RemoveCompleted(CallbackId id)
{
    std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

void AsyncOperationBase::Start()
{
    if (status_ == EOperationStatus::None)
    {
        // Set before InternalStart, which may already end the operation; set afterwards, it would
        // overwrite that outcome.
        status_ = EOperationStatus::Processing;
        InternalStart();
    }
}

void AsyncOperationBase::Succeed()
{
    progress_ = 1;
    Complete(EOperationStatus::Succeed);
}

void AsyncOperationBase::Fail(std::string error)
{
    error_ = std::move(error);
    Complete(EOperationStatus::Failed);
}

void AsyncOperationBase::Complete(EOperationStatus status)
{
    // The first outcome stands, and the callbacks cannot run a second time.
    if (IsDone())
    {
        return;
    }
    status_ = status;
    // Keep the operation alive through its callbacks: the last one may drop the last owner.
    const auto keep = weak_from_this().lock();
    // Moved out first, so a callback that adds or removes others does not disturb this loop.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& [id, callback] : callbacks)
    {
        callback(*this);
    }
}

void AsyncOperationBase::WaitForAsyncComplete(int limitMs)
{
    // Does nothing if the operation was already started, so both queued and fresh operations can
    // be waited on.
    Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!IsDone())
    {
        InternalWaitForAsyncComplete();
        if (IsDone())
        {
            break;
        }
        // Checked after a step, so even a limit of 0 gives the operation one try.
        if (std::chrono::steady_clock::now() > deadline)
        {
            Fail("WaitForAsyncComplete timed out");
            break;
        }
        // This loop holds up the calling thread, so it has to move the web requests along itself.
        Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(5));
        Engine::WebRequest::Pump();
    }
}

void OperationSystem::SetMaxTimeSlice(std::int64_t milliseconds) noexcept
{
    // Zero and negative values become 1 millisecond.
    State().sliceMs = std::max<std::int64_t>(milliseconds, 1);
}

std::int64_t OperationSystem::MaxTimeSlice() noexcept
{
    return State().sliceMs;
}

void OperationSystem::StartOperation(const std::shared_ptr<AsyncOperationBase>& operation)
{
    // Queued before it starts, so the list holds a reference while InternalStart runs. One that
    // ends at once is dropped by the next Update.
    State().added.push_back(operation);
    operation->Start();
}

void OperationSystem::Update()
{
    Running& running = State();
    std::erase_if(running.added, [](const auto& operation) { return operation->IsDone(); });
    running.operations.insert(running.operations.end(), running.added.begin(), running.added.end());
    running.added.clear();

    const auto started = std::chrono::steady_clock::now();
    const auto slice = std::chrono::milliseconds(running.sliceMs);
    // Fixed for this frame, so no entry is stepped twice. With 5 entries and next at 3 the order
    // is 3, 4, 0, 1, 2; if time runs out after 4, the next frame begins at 5 % 5 = 0.
    const std::size_t count = running.operations.size();
    for (std::size_t stepped = 0; stepped < count; ++stepped)
    {
        if (stepped > 0 && std::chrono::steady_clock::now() - started >= slice)
        {
            break;
        }
        running.next %= count;
        // A copy: a callback run inside the step may start operations (they wait in `added`).
        const std::shared_ptr<AsyncOperationBase> operation = running.operations[running.next++];
        // An earlier step's callback may have ended this one, for example by waiting on it.
        if (!operation->IsDone())
        {
            operation->InternalUpdate();
        }
    }
    const std::size_t before = running.operations.size();
    std::erase_if(running.operations, [](const auto& operation) { return operation->IsDone(); });
    if (running.operations.size() != before)
    {
        // Removal shifts the positions, so the old index no longer marks the same operation.
        running.next = 0;
    }
}

std::size_t OperationSystem::Count() noexcept
{
    return State().operations.size() + State().added.size();
}

void OperationSystem::DestroyAll()
{
    Running& running = State();
    // Moved into locals, so the operations are released on return, when the shared state is
    // already empty. Their completion callbacks do not run.
    auto operations = std::move(running.operations);
    auto added = std::move(running.added);
    running.operations.clear();
    running.added.clear();
    running.next = 0;
}

}  // namespace Vyr::Assets
