/*
 * Queues callbacks in a linked list that many threads append to and one thread drains in order.
 * Posting wraps the callback in a node and swaps it in at the head; draining walks from the tail,
 * freeing the nodes it leaves behind. Closing refuses further posts before it empties the list.
 */
#include "runtime/threading/ThreadSynchronizationContext.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"

namespace Vyr
{

// Both ends start at one empty stub node; `tail` reads `head`, which is therefore declared first.
ThreadSynchronizationContext::ThreadSynchronizationContext() : head(new Node), tail(head.load()) {}

ThreadSynchronizationContext::~ThreadSynchronizationContext()
{
    // The last owner is the only one left, so nothing can push while the list is taken apart.
    DropQueued();
    delete tail;
}

void ThreadSynchronizationContext::Post(Action action)
{
    if (closed.load(std::memory_order_acquire))
    {
        return;
    }
    auto node = std::make_unique<Node>();
    node->Callback = std::move(action);
    Push(node.release());
}

void ThreadSynchronizationContext::Post(SendOrPostCallback callback, void* state)
{
    Post(Action([callback, state] { callback(state); }));
}

void ThreadSynchronizationContext::Push(Node* node) noexcept
{
    Node* previous = head.exchange(node, std::memory_order_acq_rel);
    // Until this store the new node cannot be reached from `tail`, so a drain at that moment sees
    // the list end and leaves the node for a later one.
    previous->Next.store(node, std::memory_order_release);
}

ThreadSynchronizationContext::Node* ThreadSynchronizationContext::Pop() noexcept
{
    Node* next = tail->Next.load(std::memory_order_acquire);
    if (next == nullptr)
    {
        return nullptr;
    }
    delete tail;
    tail = next;
    return next;
}

void ThreadSynchronizationContext::Update()
{
    while (Node* node = Pop())
    {
        a = std::move(node->Callback);
        node->Callback = nullptr;
        try
        {
            if (!a)
            {
                throw NullReferenceException("a callback posted to the synchronization context is empty");
            }
            a();
        }
        catch (...)
        {
            Log::Error(std::current_exception());
        }
        a = nullptr;
    }
}

void ThreadSynchronizationContext::Close()
{
    closed.store(true, std::memory_order_release);
    DropQueued();
}

void ThreadSynchronizationContext::DropQueued() noexcept
{
    while (Node* node = Pop())
    {
        node->Callback = nullptr;
    }
}

}  // namespace Vyr
