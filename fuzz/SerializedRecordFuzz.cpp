// Arbitrary bytes read as binary BSON and as Protocol Buffers into the two largest records:
// every input must end in a record or in one of the runtime's exceptions, never in a crash, a
// sanitizer finding or a leak. A record that reads must also be writable as JSON (so no text
// that is not UTF-8 got in) and must come back the same through its own format.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistry.h"
#include "core/serialization/BsonHelper.h"
#include "core/serialization/JsonHelper.h"
#include "core/serialization/ProtobufHelper.h"
#include "loader/config/PackageInfo.h"
#include "loader/config/RemoteVersionInfo.h"

namespace
{

enum class Format : std::uint8_t
{
    Bson,
    Protobuf,
};

[[nodiscard]] std::unique_ptr<Vyr::Object> Read(Format format, const Vyr::TypeInfo& type,
                                                std::span<const std::uint8_t> bytes)
{
    if (format == Format::Bson)
    {
        return Vyr::BsonHelper::Deserialize(type, bytes);
    }
    return Vyr::ProtobufHelper::Deserialize(type, bytes, 0, static_cast<int>(bytes.size()));
}

[[nodiscard]] std::vector<std::uint8_t> Write(Format format, const Vyr::Object& record)
{
    return format == Format::Bson ? Vyr::BsonHelper::Serialize(record)
                                  : Vyr::ProtobufHelper::Serialize(record);
}

void ReadWriteRead(Format format, const Vyr::TypeInfo& type, std::span<const std::uint8_t> bytes)
{
    std::unique_ptr<Vyr::Object> record;
    try
    {
        record = Read(format, type, bytes);
    }
    catch (const Vyr::Exception&)
    {
        return;
    }
    std::string json;
    try
    {
        json = Vyr::JsonHelper::ToJson(*record);
    }
    catch (const Vyr::FormatException&)
    {
        std::abort();  // text that is not UTF-8 reached the record
    }
    const auto again = Read(format, type, Write(format, *record));
    if (Vyr::JsonHelper::ToJson(*again) != json)
    {
        std::abort();
    }
}

}  // namespace

// The first byte picks the format (bit 0) and the record (bit 1); the rest is the data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    const Format format = (data[0] & 1U) != 0 ? Format::Protobuf : Format::Bson;
    const Vyr::TypeInfo& type = (data[0] & 2U) != 0 ? Vyr::TypeOf<Vyr::Client::PackageInfo>()
                                                    : Vyr::TypeOf<Vyr::Client::RemoteVersionInfo>();
    ReadWriteRead(format, type, std::span(data + 1, size - 1));
    return 0;
}
