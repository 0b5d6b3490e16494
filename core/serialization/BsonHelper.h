#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/errors/Exception.h"
#include "core/io/MemoryStream.h"
#include "core/io/Stream.h"
#include "core/reflection/TypeRegistry.h"
#include "core/serialization/BsonDocument.h"
#include "core/serialization/DocumentMapping.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr
{

/// The JSON writer's settings.
struct JsonWriterSettings
{
    JsonOutputMode OutputMode = JsonOutputMode::RelaxedExtendedJson;
};

/// JSON text, binary BSON and deep copies of registered objects, through libbson documents and
/// the registry's field lists. An object written as a general Object (ToJson, Serialize) starts
/// with "_t" holding its class name; reading skips members the type lacks, at any time, and
/// leaves absent members at the type's defaults.
class BsonHelper
{
public:
    BsonHelper() = delete;

    /// Relaxed extended JSON.
    static const JsonWriterSettings defaultSettings;

    /// Builds the field layout of every registered, non-generic Object type now, so that the
    /// first real serialization does not pay for it (and a layout fault shows at start-up).
    static void Init();

    [[nodiscard]] static std::string ToJson(const Object& obj);
    [[nodiscard]] static std::string ToJson(const Object& obj, const JsonWriterSettings& settings);

    /// A new object of `type` (or of the subclass the text's "_t" names); failures pass through.
    [[nodiscard]] static std::unique_ptr<Object> FromJson(const TypeInfo& type, std::string_view str);

    /// The text read into a T; any failure is rethrown as an Exception with the message
    /// "{0}\n{1}" of the text and the failure's full text.
    template <typename T>
    [[nodiscard]] static T FromJson(std::string_view str)
    {
        try
        {
            BsonDocument document;
            document.ParseJson(str);
            return ReadValue<T>(document);
        }
        catch (...)
        {
            ThrowJsonFailure(str, std::current_exception());
        }
    }

    [[nodiscard]] static std::vector<std::uint8_t> Serialize(const Object& obj);
    static void Serialize(const Object& message, MemoryStream& stream);

    /// Binary BSON to an object; any failure is rethrown as an Exception "from bson error: " and
    /// the type's simple name, with the failure as inner exception.
    [[nodiscard]] static std::unique_ptr<Object> Deserialize(const TypeInfo& type,
                                                             std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::unique_ptr<Object> Deserialize(const TypeInfo& type,
                                                             std::span<const std::uint8_t> bytes, int index,
                                                             int count);
    /// Reads one document (its length prefix first) from the stream's position.
    [[nodiscard]] static std::unique_ptr<Object> Deserialize(const TypeInfo& type, Stream& stream);

    template <typename T>
    [[nodiscard]] static T Deserialize(std::span<const std::uint8_t> bytes)
    {
        try
        {
            BsonDocument document;
            document.LoadBytes(bytes);
            return ReadValue<T>(document);
        }
        catch (...)
        {
            ThrowBsonFailure(SimpleNameOf<T>(), std::current_exception());
        }
    }
    template <typename T>
    [[nodiscard]] static T Deserialize(std::span<const std::uint8_t> bytes, int index, int count)
    {
        return Deserialize<T>(Slice(bytes, index, count));
    }

    /// A deep copy through binary BSON.
    template <typename T>
    [[nodiscard]] static T Clone(const T& t)
    {
        BsonDocument document;
        MessageTraits<T>::WriteBson(document.Get(), t);
        return Deserialize<T>(document.Bytes());
    }

    /// Makes T serializable as a document of its fields. Registered types and the GLM vectors
    /// already are; for a type that is neither this throws, so a missing registration shows at
    /// start-up rather than at the first write.
    template <typename T>
    static void RegisterStruct()
    {
        if constexpr (requires { typename MessageTraits<T>::Vector; })
        {
            return;
        }
        else
        {
            (void)TypeOf<T>();
        }
    }

private:
    template <typename T>
    [[nodiscard]] static T ReadValue(const BsonDocument& document)
    {
        T value{};
        auto children = document.Iterate();
        MessageTraits<T>::ReadBson(children, value);
        return value;
    }

    template <typename T>
    [[nodiscard]] static std::string_view SimpleNameOf()
    {
        const auto* type = FindTypeOf<T>();
        return type != nullptr ? type->Name() : SimpleTypeName<T>();
    }

    [[nodiscard]] static std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> bytes, int index,
                                                             int count);
    [[noreturn]] static void ThrowJsonFailure(std::string_view json, const std::exception_ptr& failure);
    [[noreturn]] static void ThrowBsonFailure(std::string_view typeName, const std::exception_ptr& failure);
};

}  // namespace Vyr
