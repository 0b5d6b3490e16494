/*
 * Turns registered objects into JSON text or binary BSON and back, with a local BsonDocument as
 * the middle step both ways. Writing goes through WriteObject and then takes the document's text
 * or bytes; reading fills the document first and lets CreateFromBson build the object from its
 * iterator. The index/count and stream overloads of Deserialize cut out one document's bytes and
 * end in the span overload. Binary read failures are rethrown with the type's name.
 */
#include "core/serialization/BsonHelper.h"

#include <array>
#include <cstring>

namespace Vyr
{

const JsonWriterSettings BsonHelper::defaultSettings{JsonOutputMode::RelaxedExtendedJson};

namespace
{

/// Reads exactly `count` bytes unless the stream ends first; returns how many were read.
int ReadFully(Stream& stream, std::span<std::uint8_t> buffer, int offset, int count)
{
    // One Read may return fewer bytes than asked, so it repeats from where the last one stopped; a
    // result below `count` tells the caller that the stream ended.
    int total = 0;
    while (total < count)
    {
        const int read = stream.Read(buffer, offset + total, count - total);
        if (read <= 0)
        {
            break;
        }
        total += read;
    }
    return total;
}

void WriteObject(const Object& obj, BsonDocument& document)
{
    // Looked up by the object's dynamic type, so a subclass passed as Object is written as itself;
    // an unregistered type throws here, before anything is written.
    const auto& type = TypeOf(obj);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): only read through.
    DocumentMapping::WriteBson(type, type.FromObject(const_cast<Object*>(&obj)), document.Get(), true);
}

}  // namespace

void BsonHelper::Init()
{
    // Members the target type lacks are always skipped, so there is no convention to install;
    // GLM vectors have built-in codecs. What is left is building each class's field layout.
    RegisterStruct<glm::ivec2>();
    RegisterStruct<glm::ivec3>();
    RegisterStruct<glm::ivec4>();
    RegisterStruct<glm::vec2>();
    RegisterStruct<glm::vec3>();
    RegisterStruct<glm::vec4>();
    RegisterStruct<glm::quat>();
    // Throws when Object itself is not registered, before any layout is built.
    const auto& objectType = TypeOf<Object>();
    for (const auto* type : TypeRegistry::Instance().GetTypes())
    {
        // Fields() is called only for the layout it builds; the result is dropped.
        if (type->IsAssignableTo(objectType) && !type->IsGeneric())
        {
            (void)type->Fields();
        }
    }
}

std::string BsonHelper::ToJson(const Object& obj)
{
    return ToJson(obj, defaultSettings);
}

std::string BsonHelper::ToJson(const Object& obj, const JsonWriterSettings& settings)
{
    BsonDocument document;
    WriteObject(obj, document);
    // Shell mode throws only here, once the object has already been written into the document.
    return document.ToJson(settings.OutputMode);
}

std::unique_ptr<Object> BsonHelper::FromJson(const TypeInfo& type, std::string_view str)
{
    BsonDocument document;
    document.ParseJson(str);
    return DocumentMapping::CreateFromBson(type, document.Iterate());
}

std::vector<std::uint8_t> BsonHelper::Serialize(const Object& obj)
{
    BsonDocument document;
    WriteObject(obj, document);
    // A view into the local document, so the bytes are copied out before it is destroyed.
    const auto bytes = document.Bytes();
    return {bytes.begin(), bytes.end()};
}

void BsonHelper::Serialize(const Object& message, MemoryStream& stream)
{
    BsonDocument document;
    WriteObject(message, document);
    stream.Write(document.Bytes());
}

std::unique_ptr<Object> BsonHelper::Deserialize(const TypeInfo& type, std::span<const std::uint8_t> bytes)
{
    try
    {
        BsonDocument document;
        document.LoadBytes(bytes);
        return DocumentMapping::CreateFromBson(type, document.Iterate());
    }
    catch (...)
    {
        ThrowBsonFailure(type.Name(), std::current_exception());
    }
}

std::unique_ptr<Object> BsonHelper::Deserialize(const TypeInfo& type, std::span<const std::uint8_t> bytes,
                                                int index, int count)
{
    // Slice runs outside the other overload's try, so a bad range surfaces as
    // ArgumentOutOfRangeException, not as a BSON failure.
    return Deserialize(type, Slice(bytes, index, count));
}

std::unique_ptr<Object> BsonHelper::Deserialize(const TypeInfo& type, Stream& stream)
{
    std::vector<std::uint8_t> bytes;
    try
    {
        std::array<std::uint8_t, 4> prefix{};
        if (ReadFully(stream, prefix, 0, static_cast<int>(prefix.size())) != static_cast<int>(prefix.size()))
        {
            throw FormatException("The stream ends before a BSON document.");
        }
        std::uint32_t length = 0;
        std::memcpy(&length, prefix.data(), sizeof length);
        // BSON stores the length little-endian; this swaps the bytes on a big-endian host.
        length = BSON_UINT32_FROM_LE(length);
        // The length counts its own 4 bytes, which are already consumed: a length of 22 needs 18
        // more bytes in the stream. The minimum of 5 is the prefix plus the closing zero byte.
        if (length < 5 ||
            (stream.CanSeek() && static_cast<std::int64_t>(length) - 4 > stream.Length() - stream.Position()))
        {
            throw FormatException("The BSON document's length " + std::to_string(length) +
                                  " does not fit the stream.");
        }
        bytes.resize(length);
        // LoadBytes expects the whole document, so the prefix goes back in front of the body.
        std::memcpy(bytes.data(), prefix.data(), prefix.size());
        const int wanted = static_cast<int>(length) - 4;
        if (ReadFully(stream, bytes, 4, wanted) != wanted)
        {
            throw FormatException("The stream ends inside a BSON document.");
        }
    }
    catch (...)
    {
        ThrowBsonFailure(type.Name(), std::current_exception());
    }
    // Kept outside the try: the span overload wraps its own failures, and a call inside would wrap
    // them twice.
    return Deserialize(type, bytes);
}

std::span<const std::uint8_t> BsonHelper::Slice(std::span<const std::uint8_t> bytes, int index, int count)
{
    // Negatives are ruled out first, then the sum is taken in size_t, where two ints cannot
    // overflow. With 10 bytes, index 4 and count 6 pass, count 7 throws, and index 10 with count 0
    // gives an empty span.
    if (index < 0 || count < 0 ||
        static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > bytes.size())
    {
        throw ArgumentOutOfRangeException("index and count must lie within the bytes");
    }
    return bytes.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
}

void BsonHelper::ThrowJsonFailure(std::string_view json, const std::exception_ptr& failure)
{
    throw Exception(std::string(json) + "\n" + ExceptionToString(failure), failure);
}

void BsonHelper::ThrowBsonFailure(std::string_view typeName, const std::exception_ptr& failure)
{
    throw Exception("from bson error: " + std::string(typeName), failure);
}

}  // namespace Vyr
