#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Object.h"

namespace Vyr
{

/// A step report of the GM log service: one start-mark with the package's channel, tenant and
/// device, the time since the previous posted mark and the first start time of the application
/// on this device. Its JSON keys are the field names; an unset text is written as null.
class GMLogDesInfo final : public Object
{
public:
    GMLogDesInfo() = default;
    GMLogDesInfo(const GMLogDesInfo&) = default;
    GMLogDesInfo& operator=(const GMLogDesInfo&) = default;
    GMLogDesInfo(GMLogDesInfo&&) = default;
    GMLogDesInfo& operator=(GMLogDesInfo&&) = default;
    ~GMLogDesInfo() override;

    std::optional<std::string> channeGroupId;
    std::optional<std::string> tenantId;
    std::optional<std::string> identifier;
    std::int64_t stepId = 0;
    std::optional<std::string> stepParams;
    std::optional<std::string> stepDescription;
    std::int64_t stepDuration = 0;
    std::int64_t operTime = 0;
    std::optional<std::string> serverId;
    std::optional<std::string> playerId;
    std::int64_t firstReportTime = 0;
    std::optional<std::string> oaid;
};

}  // namespace Vyr
