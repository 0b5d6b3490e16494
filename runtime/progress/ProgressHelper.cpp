#include "runtime/progress/ProgressHelper.h"

#include "runtime/time/TimeHelper.h"

namespace Vyr
{

double ProgressHelper::GetCurTimeProgress(double startValue, double endValue, std::int64_t startTime,
                                          std::int64_t endTime)
{
    const std::int64_t now = TimeHelper::ClientFrameTime();
    // The fraction is taken in single precision, but of the differences: epoch milliseconds
    // themselves are far beyond what a float holds to the millisecond.
    const auto elapsed = static_cast<float>(now - startTime);
    const auto span = static_cast<float>(endTime - startTime);
    float fraction = 1.0F;
    if (span != 0.0F)
    {
        fraction = elapsed / span;
    }
    else if (elapsed < 0.0F)
    {
        fraction = 0.0F;  // a negative elapsed time over an empty span tends to minus infinity
    }
    if (fraction > 1.0F)
    {
        fraction = 1.0F;
    }
    else if (fraction < 0.0F)
    {
        fraction = 0.0F;
    }
    return startValue + (endValue - startValue) * static_cast<double>(fraction);
}

}  // namespace Vyr
