#pragma once

#include <atomic>
#include <functional>

#include "runtime/threading/SynchronizationContext.h"

namespace Vyr
{

/// A queue of callbacks that any thread posts to and one thread (the main thread) drains. Posting
/// takes no lock: one atomic exchange per callback. Keep the context in a `std::shared_ptr` where
/// other threads may post to it: after `Close` their posts are dropped, never run.
class ThreadSynchronizationContext final : public SynchronizationContext
{
public:
    using Action = std::function<void()>;

    ThreadSynchronizationContext();
    ThreadSynchronizationContext(const ThreadSynchronizationContext&) = delete;
    ThreadSynchronizationContext& operator=(const ThreadSynchronizationContext&) = delete;
    ThreadSynchronizationContext(ThreadSynchronizationContext&&) = delete;
    ThreadSynchronizationContext& operator=(ThreadSynchronizationContext&&) = delete;
    ~ThreadSynchronizationContext() override;

    /// Adds `action` at the back of the queue. Safe from any thread.
    void Post(Action action);
    void Post(SendOrPostCallback callback, void* state) override;

    /// Runs the queued callbacks in order until the queue is empty, callbacks posted meanwhile
    /// included. One that throws (or an empty one) is logged as an error and the drain goes on.
    /// Owner thread only.
    void Update();

    /// Drops what is queued; later posts are dropped too. Owner thread only.
    void Close();

private:
    struct Node
    {
        std::atomic<Node*> Next{nullptr};
        Action Callback;
    };

    void Push(Node* node) noexcept;
    [[nodiscard]] Node* Pop() noexcept;
    void DropQueued() noexcept;

    // An unbounded multi-producer single-consumer list: producers swap themselves in at `head`,
    // the consumer walks from `tail`, which is always a node already taken (a stub at first).
    std::atomic<Node*> head;
    Node* tail;
    std::atomic<bool> closed{false};
    Action a;
};

}  // namespace Vyr
