#pragma once

#include <string>
#include <utility>

#include "host/engine/SystemInfo.h"

namespace Vyr::Testing
{

/// Device facts with only the identifier (and, when given, the model) set, for a
/// `SystemInfoOverride`.
inline Engine::DeviceFacts DeviceWithId(std::string id, std::string model = {})
{
    Engine::DeviceFacts facts;
    facts.DeviceUniqueIdentifier = std::move(id);
    facts.DeviceModel = std::move(model);
    return facts;
}

}  // namespace Vyr::Testing
