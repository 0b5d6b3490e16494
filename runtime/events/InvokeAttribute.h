#pragma once

#include <cstdint>

#include "runtime/events/BaseAttribute.h"

namespace Vyr
{

/// Marks a synchronous invoke handler registered under the key `Type`.
class InvokeAttribute : public BaseAttribute
{
public:
    explicit InvokeAttribute(std::int32_t type = 0) : Type(type) {}

    const std::int32_t Type;
};

}  // namespace Vyr
