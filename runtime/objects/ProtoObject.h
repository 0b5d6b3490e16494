#pragma once

#include <memory>

#include "core/ISupportInitialize.h"
#include "core/Object.h"

namespace Vyr
{

/// The base of data objects read with the Protocol Buffers helper (configuration rows): hooks
/// around reading, and a deep copy through the same serializer.
class ProtoObject : public Object, public ISupportInitialize
{
public:
    void BeginInit() override {}
    /// Runs after the object was read; the Protocol Buffers helper calls it.
    void EndInit() override {}
    virtual void AfterEndInit() {}

    /// A new object of the same dynamic type holding what the serializer writes of this one; it
    /// has passed through EndInit like any object read from data.
    [[nodiscard]] std::unique_ptr<Object> Clone() const;
};

}  // namespace Vyr
