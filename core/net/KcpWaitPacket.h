#pragma once

#include <cstdint>
#include <memory>

#include "core/io/MemoryStream.h"

namespace Vyr
{

/// A message waiting for its reliable-UDP channel: the actor it goes to and its bytes.
struct KcpWaitPacket
{
    std::int64_t ActorId = 0;
    std::shared_ptr<Vyr::MemoryStream> MemoryStream;
};

}  // namespace Vyr
