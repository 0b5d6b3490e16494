#pragma once

#include <string>

#include "host/engine/FactsOverride.h"

namespace Vyr::Engine
{

/// What the engine tells about the device it runs on.
struct DeviceFacts
{
    std::string DeviceModel;
    std::string DeviceName;
    std::string OperatingSystem;
    std::string ProcessorType;
    /// Stable for the machine, and no copy of any system identifier: derived from one by a keyed hash.
    std::string DeviceUniqueIdentifier;
};

/// The engine's device facts. Read from the machine once (the model from the firmware tables, the
/// name from the host name, the system from the kernel and the distribution, the processor from
/// the processor list), unless a `SystemInfoOverride` stands in. Safe from any thread.
class SystemInfo
{
public:
    SystemInfo() = delete;

    [[nodiscard]] static DeviceFacts Facts();
    [[nodiscard]] static std::string DeviceModel() { return Facts().DeviceModel; }
    [[nodiscard]] static std::string DeviceName() { return Facts().DeviceName; }
    [[nodiscard]] static std::string OperatingSystem() { return Facts().OperatingSystem; }
    [[nodiscard]] static std::string ProcessorType() { return Facts().ProcessorType; }
    [[nodiscard]] static std::string DeviceUniqueIdentifier() { return Facts().DeviceUniqueIdentifier; }
};

/// Makes the engine report another device while it lives (tests).
using SystemInfoOverride = FactsOverride<DeviceFacts>;

}  // namespace Vyr::Engine
