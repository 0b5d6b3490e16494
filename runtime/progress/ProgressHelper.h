#pragma once

#include <cstdint>

namespace Vyr
{

/// Time-based interpolation of a progress value against the frame time.
class ProgressHelper
{
public:
    ProgressHelper() = delete;

    /// The value between `startValue` and `endValue` that the frame time has reached within
    /// [`startTime`, `endTime`], clamped to the two ends. An empty span counts as finished.
    [[nodiscard]] static double GetCurTimeProgress(double startValue, double endValue, std::int64_t startTime,
                                                   std::int64_t endTime);
};

}  // namespace Vyr
