#pragma once

#include <cstdint>
#include <string>

namespace Vyr
{

/// One progress target as the hot-update entry reports it: reach `PrePro` (0 to 100) within
/// `PreTime` ms, showing `PreText` meanwhile.
struct PreProgress
{
    std::int32_t PrePro = 0;
    std::int32_t PreTime = 0;
    std::string PreText;

    void SetProgress(std::int32_t pro, std::int32_t time) noexcept
    {
        PrePro = pro;
        PreTime = time;
    }

    void SetProgressText(std::string txt) noexcept { PreText = std::move(txt); }
};

}  // namespace Vyr
