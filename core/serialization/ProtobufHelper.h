#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "core/Object.h"
#include "core/io/Stream.h"
#include "core/reflection/TypeInfo.h"
#include "core/serialization/ProtoWire.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr
{

/// Protocol Buffers messages of registered objects: each field with a number is written under
/// it (see ValueCodec.h for the encodings), fields of bases first. Every call holds one
/// process-wide lock, so workers may use it.
class ProtobufHelper
{
public:
    ProtobufHelper() = delete;

    /// Nothing to prepare: codecs are built with the registrations. Kept so start-up code can
    /// state when the helper becomes usable.
    static void Init() {}

    [[nodiscard]] static std::vector<std::uint8_t> Serialize(const Object& message);
    static void Serialize(const Object& message, Stream& stream);

    /// A new object of `type` read from the slice (or the rest of the stream); its EndInit runs
    /// when it supports two-phase initialisation. A failure is logged as an error ("{full name}
    /// {failure}") and rethrown.
    [[nodiscard]] static std::unique_ptr<Object> Deserialize(const TypeInfo& type,
                                                             std::span<const std::uint8_t> bytes, int index,
                                                             int count);
    [[nodiscard]] static std::unique_ptr<Object> Deserialize(const TypeInfo& type, Stream& stream);

    /// The same for plain values: registered structs and the GLM vectors.
    template <typename T>
    requires(!std::derived_from<T, Object>)
        [[nodiscard]] static std::vector<std::uint8_t> Serialize(const T& value)
    {
        const std::lock_guard lock(objlock);
        std::string bytes;
        {
            google::protobuf::io::StringOutputStream output(&bytes);
            ProtoWriter writer(&output);
            MessageTraits<T>::WriteProto(writer, value);
        }
        return {bytes.begin(), bytes.end()};
    }
    template <typename T>
    requires(!std::derived_from<T, Object>) [[nodiscard]] static T
        Deserialize(std::span<const std::uint8_t> bytes)
    {
        const std::lock_guard lock(objlock);
        ProtoReader reader(bytes.data(), static_cast<int>(bytes.size()));
        T value{};
        MessageTraits<T>::ReadProto(reader, value);
        return value;
    }

private:
    static std::unique_ptr<Object> Read(const TypeInfo& type, std::span<const std::uint8_t> bytes);

    static std::mutex objlock;
};

}  // namespace Vyr
