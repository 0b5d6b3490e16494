#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Object.h"

namespace Vyr::Client
{

/// The versions of the start window's background and logo images stored on the device
/// ("startresver.txt").
class StartResVer : public Object
{
public:
    StartResVer() = default;
    StartResVer(const StartResVer&) = default;
    StartResVer& operator=(const StartResVer&) = default;
    StartResVer(StartResVer&&) = default;
    StartResVer& operator=(StartResVer&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~StartResVer() override;

    /// "StartBg:{0},StartLogo:{1}".
    [[nodiscard]] std::string ToString() const override;

    std::int64_t StartBg = 0;
    std::int64_t StartLogo = 0;
};

/// The remote description of the start window's images: where they are and their versions.
class LogoResVer : public Object
{
public:
    LogoResVer() = default;
    LogoResVer(const LogoResVer&) = default;
    LogoResVer& operator=(const LogoResVer&) = default;
    LogoResVer(LogoResVer&&) = default;
    LogoResVer& operator=(LogoResVer&&) = default;
    ~LogoResVer() override;

    /// "StartBg:{0},StartLogo:{1},StartLogoUrl:{2},StartBgUrl:{3}".
    [[nodiscard]] std::string ToString() const override;

    std::optional<std::string> StartBgUrl;
    std::optional<std::string> StartLogoUrl;
    std::int64_t StartBg = 0;
    std::int64_t StartLogo = 0;
};

}  // namespace Vyr::Client
