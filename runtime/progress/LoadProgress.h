#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/progress/PreProgress.h"
#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTask.h"

namespace Vyr::Client
{

/// Turns a stream of progress targets ("reach 40 within 3000 ms", then "reach 70") into a value
/// that rises smoothly, once per frame, for a progress bar to show. Each accepted target restarts
/// the tween from wherever the value stands. Main thread only; the tween advances inside the
/// timer component's update.
class LoadProgress
{
public:
    LoadProgress() = default;
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;
    LoadProgress(LoadProgress&&) = delete;
    LoadProgress& operator=(LoadProgress&&) = delete;
    /// Stops the tween, which then never touches this object again.
    ~LoadProgress() { Destory(); }

    /// The last target accepted.
    PreProgress Progress;
    /// The token of the running tween; null while none runs.
    std::shared_ptr<VyrCancellationToken> CancellationToken;
    /// The value to show, 0 to 100.
    double CurValue = 0;

    /// Accepts the target and tweens towards it, unless it has the value and time of the last
    /// one (then nothing changes, not even the text): feeding one target every frame runs one
    /// tween.
    void SetPreProgress(std::int32_t pro, std::int32_t time, std::string txt);
    void SetPreProgress(const PreProgress& progress);

    /// Sets the target value with no tween time; starts nothing and leaves CurValue alone.
    void SetProgress(std::int32_t pro) noexcept;

    /// The tween: moves CurValue from where it stands to `nextValue` over `tweenTime` ms of frame
    /// time, once per frame from the next frame on, replacing the tween that runs.
    VyrTask SetNextProgress(std::int32_t nextValue, std::int32_t tweenTime);

    /// Stops the tween; CurValue stays where it is.
    void Destory();
};

}  // namespace Vyr::Client
