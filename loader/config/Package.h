#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ISingleton.h"
#include "core/Singleton.h"
#include "loader/config/PackageInfo.h"
#include "tasks/VyrTask.h"

namespace Vyr::Client
{

/// The package configuration (`Info`, from "PackageInfo.txt") together with what the start-up
/// learns of the running device: platform, device and advertising ids, system language, review
/// state and channel code.
class Package : public Singleton<Package>, public ISingletonAwake
{
public:
    /// The version of this code library.
    static constexpr std::int32_t CodeVersion = 245;

    /// `Plat` = "Android".
    void Awake() override;

    /// Where the remote version description is: "" without a configuration; the review address
    /// while the review state is on and that address is set; else the normal address.
    [[nodiscard]] std::string RemoteVersionUrl() const;

    /// Keeps the configuration, takes the device's language (logged as "SystemLan {0}  {1}") and,
    /// at the first start, saves the display language: the device's when the configuration
    /// supports it, else the configuration's `Lan`, else "cn". A saved language stays.
    void InitLan(std::shared_ptr<PackageInfo> info);

    /// Asks the SDK for the device id and the advertising id; while the device id is empty, asks
    /// for both again every 100 ms, at most 60 times, then ends (successfully) either way. The
    /// start-up runs it without waiting for it.
    VyrTask InitDevice();

    /// How often and how long InitDevice asks again while the device id is empty.
    static constexpr int DeviceAttempts = 60;
    static constexpr std::int64_t DeviceAttemptDelay = 100;

    /// The configuration record; null until `InitLan`, the same object afterwards.
    std::shared_ptr<PackageInfo> Info;
    std::string Plat;
    std::string Device;
    std::string Oaid;
    /// The code of the device's language ("cn", "tw", "en", "ko", "ru", "es", "pt", "vi", "idn").
    std::string SystemLan;
    std::int32_t CodeVer = CodeVersion;
    bool IsSheHe = false;
    std::int32_t PlatChannelCode = 0;
};

}  // namespace Vyr::Client
