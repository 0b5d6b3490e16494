#include "loader/assets/AssetOperationHandleEx.h"

namespace Vyr::Client
{

VyrTask AssetOperationHandleEx::WhenDone(Assets::AsyncOperationBase& operation)
{
    VyrTask task = VyrTask::Create(true);
    // Completion handlers run once and are dropped after; an operation dropped unfinished
    // drops the handler, and with it the task, whose waiter is then abandoned.
    operation.AddCompleted([task](Assets::AsyncOperationBase&) { task.SetResult(); });
    return task;
}

VyrTask AssetOperationHandleEx::GetAwaiter(Assets::AsyncOperationBase& operation)
{
    VyrTask task = VyrTask::Create(true);
    operation.AddCompleted(
        [task](Assets::AsyncOperationBase& done)
        {
            if (done.Status() == Assets::EOperationStatus::Succeed)
            {
                task.SetResult();
            }
            else
            {
                task.SetException(std::make_exception_ptr(AssetOperationException(done.Error())));
            }
        });
    return task;
}

VyrTask AssetOperationHandleEx::GetAwaiter(const Assets::HandleBase& handle)
{
    if (Assets::AsyncOperationBase* operation = handle.Operation())
    {
        return GetAwaiter(*operation);
    }
    VyrTask task = VyrTask::Create(true);
    task.SetException(std::make_exception_ptr(AssetOperationException("invalid handle")));
    return task;
}

}  // namespace Vyr::Client
