#include "runtime/progress/LoadProgress.h"

#include <utility>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "runtime/progress/ProgressHelper.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/timers/TimerComponent.h"

namespace Vyr::Client
{

void LoadProgress::SetPreProgress(std::int32_t pro, std::int32_t time, std::string txt)
{
    if (Progress.PrePro == pro && Progress.PreTime == time)
    {
        return;
    }
    Progress.SetProgress(pro, time);
    Progress.SetProgressText(std::move(txt));
    SetNextProgress(pro, time).Coroutine();
}

void LoadProgress::SetPreProgress(const PreProgress& progress)
{
    SetPreProgress(progress.PrePro, progress.PreTime, progress.PreText);
}

void LoadProgress::SetProgress(std::int32_t pro) noexcept
{
    Progress.PrePro = pro;
    Progress.PreTime = 0;
}

VyrTask LoadProgress::SetNextProgress(std::int32_t nextValue, std::int32_t tweenTime)
{
    if (CancellationToken != nullptr)
    {
        CancellationToken->Cancel();  // the running tween ends inside this call
    }
    // The frame keeps its own token: once it is cancelled (by a newer tween, by Destory, or by
    // this object's destruction) the tween returns without touching the object.
    const auto token = std::make_shared<VyrCancellationToken>();
    CancellationToken = token;

    TimerComponent* timers = TimerComponent::Instance();
    if (timers == nullptr)
    {
        throw InvalidOperationException("a progress tween needs the timer component");
    }
    const std::int64_t startTime = TimeHelper::ClientFrameTime();
    const std::int64_t endTime = startTime + tweenTime;
    const double startValue = CurValue;
    const auto endValue = static_cast<double>(nextValue);
    for (;;)
    {
        co_await timers->WaitFrameAsync(token.get());
        if (token->IsDispose())
        {
            co_return;
        }
        CurValue = ProgressHelper::GetCurTimeProgress(startValue, endValue, startTime, endTime);
        if (TimeHelper::ClientFrameTime() > endTime)
        {
            CancellationToken = nullptr;
            Log::Info("SetNextProgress end nextValue={0},tweenTime={1}", nextValue, tweenTime);
            co_return;
        }
    }
}

void LoadProgress::Destory()
{
    // Taken out first: the tween ends inside Cancel.
    if (const std::shared_ptr<VyrCancellationToken> token = std::move(CancellationToken))
    {
        token->Cancel();
    }
}

}  // namespace Vyr::Client
