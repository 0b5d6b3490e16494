#pragma once

#include <cstdint>

#include "runtime/events/BaseAttribute.h"

namespace Vyr
{

/// Marks a message class with its opcode. A BaseAttribute, so the event system lists the message
/// classes of the loaded modules.
class MessageAttribute : public BaseAttribute
{
public:
    explicit MessageAttribute(std::uint16_t opcode) noexcept : Opcode(opcode) {}

    const std::uint16_t Opcode;
};

}  // namespace Vyr
