#pragma once

namespace Vyr
{

/// The timer resolution of desktop Windows builds. Other platforms already sleep and wake
/// with millisecond precision, so there is nothing to set there.
class WinPeriod
{
public:
    WinPeriod() = delete;

    static void Init() noexcept {}
};

}  // namespace Vyr
