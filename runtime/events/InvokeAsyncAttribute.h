#pragma once

#include <cstdint>

#include "runtime/events/BaseAttribute.h"

namespace Vyr
{

/// Marks an asynchronous invoke handler registered under the key `Type`. Synchronous and
/// asynchronous handlers share one key space per argument type.
class InvokeAsyncAttribute : public BaseAttribute
{
public:
    explicit InvokeAsyncAttribute(std::int32_t type = 0) : Type(type) {}

    const std::int32_t Type;
};

}  // namespace Vyr
