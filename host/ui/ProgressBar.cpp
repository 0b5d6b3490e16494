#include "host/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "core/errors/Exception.h"

namespace Vyr::Ui
{

void ProgressBar::SetMax(double max)
{
    if (!(max > 0.0) || !std::isfinite(max))
    {
        throw ArgumentOutOfRangeException("the maximum of progress bar " + Name() + " must be above 0");
    }
    max_ = max;
}

double ProgressBar::Percent() const noexcept
{
    if (std::isnan(value_))
    {
        return 0.0;
    }
    return std::clamp(value_ / max_ * 100.0, 0.0, 100.0);
}

}  // namespace Vyr::Ui
