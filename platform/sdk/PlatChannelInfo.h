#pragma once

#include <cstdint>

#include "core/Object.h"

namespace Vyr::Client
{

/// The answer "SetPlatChannelCode".
class PlatChannelInfo : public Object
{
public:
    PlatChannelInfo() = default;
    PlatChannelInfo(const PlatChannelInfo&) = default;
    PlatChannelInfo& operator=(const PlatChannelInfo&) = default;
    PlatChannelInfo(PlatChannelInfo&&) = default;
    PlatChannelInfo& operator=(PlatChannelInfo&&) = default;
    ~PlatChannelInfo() override;

    std::int32_t PlatChannelCode = 0;
};

}  // namespace Vyr::Client
