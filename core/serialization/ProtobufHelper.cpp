#include "core/serialization/ProtobufHelper.h"

#include <string>

#include "core/ISupportInitialize.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/TypeRegistry.h"
#include "core/serialization/DocumentMapping.h"

namespace Vyr
{

std::mutex ProtobufHelper::objlock;

namespace
{

std::string Write(const Object& message)
{
    const auto& type = TypeOf(message);
    std::string bytes;
    {
        google::protobuf::io::StringOutputStream output(&bytes);
        ProtoWriter writer(&output);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): only read through.
        DocumentMapping::WriteProto(type, type.FromObject(const_cast<Object*>(&message)), writer);
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> ProtobufHelper::Serialize(const Object& message)
{
    const std::lock_guard lock(objlock);
    const auto bytes = Write(message);
    return {bytes.begin(), bytes.end()};
}

void ProtobufHelper::Serialize(const Object& message, Stream& stream)
{
    const std::lock_guard lock(objlock);
    const auto bytes = Write(message);
    stream.Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::unique_ptr<Object> ProtobufHelper::Deserialize(const TypeInfo& type, std::span<const std::uint8_t> bytes,
                                                    int index, int count)
{
    const std::lock_guard lock(objlock);
    if (index < 0 || count < 0 ||
        static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > bytes.size())
    {
        throw ArgumentOutOfRangeException("index and count must lie within the bytes");
    }
    return Read(type, bytes.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count)));
}

std::unique_ptr<Object> ProtobufHelper::Deserialize(const TypeInfo& type, Stream& stream)
{
    const std::lock_guard lock(objlock);
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 4096> chunk{};
    while (const int read = stream.Read(chunk))
    {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }
    return Read(type, bytes);
}

std::unique_ptr<Object> ProtobufHelper::Read(const TypeInfo& type, std::span<const std::uint8_t> bytes)
{
    try
    {
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        {
            throw FormatException("Protocol Buffers data larger than 2 GiB");
        }
        auto created = type.CreateInstance();
        ProtoReader reader(bytes.data(), static_cast<int>(bytes.size()));
        DocumentMapping::ReadProto(type, type.FromObject(created.get()), reader);
        if (auto* initialize = dynamic_cast<ISupportInitialize*>(created.get()))
        {
            initialize->EndInit();
        }
        return created;
    }
    catch (...)
    {
        Log::Error(std::string(type.FullName()) + " " + ExceptionToString(std::current_exception()));
        throw;
    }
}

}  // namespace Vyr
