#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/serialization/ProtobufHelper.h"

namespace Vyr
{

/// The framework's binary serialization (object copies, encrypted payloads): Protocol Buffers.
class SerializeHelper
{
public:
    SerializeHelper() = delete;

    [[nodiscard]] static std::vector<std::uint8_t> Serialize(const Object& message)
    {
        return ProtobufHelper::Serialize(message);
    }
    static void Serialize(const Object& message, Stream& stream)
    {
        ProtobufHelper::Serialize(message, stream);
    }
    [[nodiscard]] static std::unique_ptr<Object> Deserialize(const TypeInfo& type,
                                                             std::span<const std::uint8_t> bytes, int index,
                                                             int count)
    {
        return ProtobufHelper::Deserialize(type, bytes, index, count);
    }
    [[nodiscard]] static std::unique_ptr<Object> Deserialize(const TypeInfo& type, Stream& stream)
    {
        return ProtobufHelper::Deserialize(type, stream);
    }
};

}  // namespace Vyr
