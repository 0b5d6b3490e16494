#include "runtime/locks/CoroutineLockQueue.h"

#include <utility>

#include "core/ObjectPool.h"

namespace Vyr
{

std::unique_ptr<CoroutineLockQueue> CoroutineLockQueue::Create(std::int32_t type, std::int64_t key)
{
    ObjectPool* pool = ObjectPool::Instance();
    std::unique_ptr<CoroutineLockQueue> queue =
        pool != nullptr ? pool->Fetch<CoroutineLockQueue>() : std::make_unique<CoroutineLockQueue>();
    queue->type = type;
    queue->key = key;
    return queue;
}

void CoroutineLockQueue::Recycle(std::unique_ptr<CoroutineLockQueue> queue)
{
    queue->queue.clear();
    queue->type = 0;
    queue->key = 0;
    if (ObjectPool* pool = ObjectPool::Instance())
    {
        pool->Recycle(std::move(queue));
    }
}

std::shared_ptr<WaitCoroutineLock> CoroutineLockQueue::TakeNextWaiting()
{
    while (!queue.empty())
    {
        std::shared_ptr<WaitCoroutineLock> request = std::move(queue.front());
        queue.pop_front();
        if (!request->IsDisposed())
        {
            return request;
        }
    }
    return nullptr;
}

}  // namespace Vyr
