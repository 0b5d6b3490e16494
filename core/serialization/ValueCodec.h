#pragma once

#include <bson/bson.h>

#include <concepts>
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/Object.h"
#include "core/errors/Exception.h"
#include "core/reflection/FieldInfo.h"
#include "core/reflection/TypeRegistry.h"
#include "core/serialization/BsonValue.h"
#include "core/serialization/DocumentMapping.h"
#include "core/serialization/ProtoWire.h"

// How each C++ member type is written to and read from BSON and Protocol Buffers.
//
// BSON: integers up to 32 bits signed are Int32; unsigned 32-bit and all 64-bit integers Int64;
// float and double Double; bool Boolean; std::string String; std::vector<uint8_t> Binary;
// other vectors Array; maps with string keys Document, with integer keys an Array of [key, value]
// arrays; enumerations their underlying integer; std::optional and smart pointers Null when
// empty; registered classes and the GLM vectors Document (a pointer to a class derived from the
// declared one gets "_t" first). Null read into a member that cannot hold it leaves the member as
// it is.
//
// Protocol Buffers: integers and enumerations varint (negative 32-bit values sign-extended),
// float fixed32, double fixed64, strings and bytes length-delimited, classes and GLM vectors
// nested messages, vectors repeated fields (packed scalars are accepted when read), maps
// repeated entries with the key as field 1 and the value as field 2. Every scalar is written,
// defaults included, so a read gives back the value written whatever the constructor sets;
// empty optionals and null pointers are left out.

namespace Vyr
{

/// The type-erased form a FieldInfo keeps: one table per member type.
struct FieldCodec
{
    void (*writeBson)(bson_t* document, const char* key, int keyLength, const void* value);
    void (*readBson)(const bson_iter_t& element, void* value);
    void (*writeProto)(ProtoWriter& writer, int number, const void* value);
    void (*readProto)(ProtoReader& reader, WireType wireType, int number, void* value);
};

/// A C++ type that is written as a BSON document / nested message: registered classes (the
/// primary MessageTraits) and the GLM vectors.
template <typename T>
struct MessageTraits
{
    static void WriteBson(bson_t* document, const T& value)
    {
        DocumentMapping::WriteBson(TypeOf<T>(), &value, document, false);
    }
    static void ReadBson(bson_iter_t& children, T& value)
    {
        DocumentMapping::ReadBson(TypeOf<T>(), &value, children);
    }
    static void WriteProto(ProtoWriter& writer, const T& value)
    {
        DocumentMapping::WriteProto(TypeOf<T>(), &value, writer);
    }
    static void ReadProto(ProtoReader& reader, T& value)
    {
        DocumentMapping::ReadProto(TypeOf<T>(), &value, reader);
    }
};

template <typename T>
struct ValueCodec;

namespace Detail
{

inline constexpr const char* VectorMemberNames[] = {"x", "y", "z", "w"};

template <typename T>
inline constexpr bool IsSmallSigned = std::is_integral_v<T>&& std::is_signed_v<T> && sizeof(T) <= 4;
template <typename T>
inline constexpr bool IsSmallUnsigned = std::is_integral_v<T>&& std::is_unsigned_v<T> && sizeof(T) <= 4 &&
                                        !std::is_same_v<T, bool>;

template <typename T>
struct IsStringMap : std::false_type
{
};
template <typename V, typename C, typename A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type
{
};
template <typename V, typename H, typename E, typename A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type
{
};

template <typename T>
struct IsIntegerMap : std::false_type
{
};
template <std::integral K, typename V, typename C, typename A>
struct IsIntegerMap<std::map<K, V, C, A>> : std::true_type
{
};
template <std::integral K, typename V, typename H, typename E, typename A>
struct IsIntegerMap<std::unordered_map<K, V, H, E, A>> : std::true_type
{
};

template <typename T>
struct IsSmartPointer : std::false_type
{
};
template <typename T>
struct IsSmartPointer<std::unique_ptr<T>> : std::true_type
{
    using Element = T;
    static std::unique_ptr<T> Adopt(T* pointer) { return std::unique_ptr<T>(pointer); }
};
template <typename T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type
{
    using Element = T;
    static std::shared_ptr<T> Adopt(T* pointer) { return std::shared_ptr<T>(pointer); }
};

template <typename T>
inline constexpr bool IsPackable = std::is_arithmetic_v<T> || std::is_enum_v<T>;

/// Reads one element of a repeated field; scalars may also arrive packed.
template <typename T, typename Add>
void ReadRepeated(ProtoReader& reader, WireType wireType, int number, Add&& add)
{
    if constexpr (IsPackable<T>)
    {
        if (wireType == WireFormat::WIRETYPE_LENGTH_DELIMITED)
        {
            ProtoWire::NestedScope scope(reader);
            const auto elementWire = ValueCodec<T>::ProtoWireType;
            while (reader.BytesUntilLimit() > 0)
            {
                T element{};
                ValueCodec<T>::ReadProto(reader, elementWire, number, element);
                add(std::move(element));
            }
            scope.Leave();
            return;
        }
    }
    T element{};
    ValueCodec<T>::ReadProto(reader, wireType, number, element);
    add(std::move(element));
}

}  // namespace Detail

/// Registered classes (anything without a more specific codec) and GLM vectors.
template <typename T>
struct ValueCodec
{
    static_assert(std::is_class_v<T>, "no serialization codec for this member type");
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_LENGTH_DELIMITED;

    static void WriteBson(bson_t* document, const char* key, int keyLength, const T& value)
    {
        bson_t child;
        bson_append_document_begin(document, key, keyLength, &child);
        MessageTraits<T>::WriteBson(&child, value);
        bson_append_document_end(document, &child);
    }
    static void ReadBson(const bson_iter_t& element, T& value)
    {
        if (BsonValue::IsNull(element))
        {
            return;
        }
        auto children = BsonValue::Children(element, BSON_TYPE_DOCUMENT, "Document");
        MessageTraits<T>::ReadBson(children, value);
    }
    static void WriteProto(ProtoWriter& writer, int number, const T& value)
    {
        ProtoWire::WriteNested(writer, number,
                               [&](ProtoWriter& nested) { MessageTraits<T>::WriteProto(nested, value); });
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, T& value)
    {
        ProtoWire::ExpectWireType(wireType, ProtoWireType, number);
        ProtoWire::NestedScope scope(reader);
        MessageTraits<T>::ReadProto(reader, value);
        scope.Leave();
    }
};

template <>
struct ValueCodec<bool>
{
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_VARINT;
    static void WriteBson(bson_t* document, const char* key, int keyLength, bool value)
    {
        bson_append_bool(document, key, keyLength, value);
    }
    static void ReadBson(const bson_iter_t& element, bool& value) { value = BsonValue::ReadBoolean(element); }
    static void WriteProto(ProtoWriter& writer, int number, bool value)
    {
        writer.WriteTag(WireFormat::MakeTag(number, ProtoWireType));
        writer.WriteVarint32(value ? 1 : 0);
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, bool& value)
    {
        ProtoWire::ExpectWireType(wireType, ProtoWireType, number);
        value = ProtoWire::ReadVarint(reader) != 0;
    }
};

template <typename T>
requires(Detail::IsSmallSigned<T> || Detail::IsSmallUnsigned<T> || std::same_as<T, std::int64_t> ||
         std::same_as<T, std::uint64_t>) struct ValueCodec<T>
{
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_VARINT;
    static constexpr const char* Name = Detail::IsSmallSigned<T>     ? (sizeof(T) == 4 ? "Int32" : "Int16")
                                        : Detail::IsSmallUnsigned<T> ? (sizeof(T) == 4 ? "UInt32" : "UInt16")
                                        : std::is_signed_v<T>        ? "Int64"
                                                                     : "UInt64";

    static void WriteBson(bson_t* document, const char* key, int keyLength, T value)
    {
        if constexpr (Detail::IsSmallSigned<T>)
        {
            bson_append_int32(document, key, keyLength, value);
        }
        else if constexpr (std::same_as<T, std::uint64_t>)
        {
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            {
                throw ArgumentOutOfRangeException("UInt64 value " + std::to_string(value) +
                                                  " does not fit the Int64 that BSON stores");
            }
            bson_append_int64(document, key, keyLength, static_cast<std::int64_t>(value));
        }
        else
        {
            bson_append_int64(document, key, keyLength, static_cast<std::int64_t>(value));
        }
    }
    static void ReadBson(const bson_iter_t& element, T& value)
    {
        if constexpr (std::same_as<T, std::uint64_t>)
        {
            value = BsonValue::ReadUnsigned64(element);
        }
        else
        {
            value = static_cast<T>(
                BsonValue::ReadInteger(element, Name, std::numeric_limits<T>::min(),
                                       static_cast<std::int64_t>(std::numeric_limits<T>::max())));
        }
    }
    static void WriteProto(ProtoWriter& writer, int number, T value)
    {
        writer.WriteTag(WireFormat::MakeTag(number, ProtoWireType));
        if constexpr (Detail::IsSmallSigned<T>)
        {
            writer.WriteVarint32SignExtended(value);
        }
        else
        {
            writer.WriteVarint64(static_cast<std::uint64_t>(value));
        }
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, T& value)
    {
        ProtoWire::ExpectWireType(wireType, ProtoWireType, number);
        // Like protobuf's own int32 fields: the varint is truncated to the field's width.
        value = static_cast<T>(ProtoWire::ReadVarint(reader));
    }
};

template <std::floating_point T>
struct ValueCodec<T>
{
    static constexpr WireType ProtoWireType =
        sizeof(T) == 4 ? WireFormat::WIRETYPE_FIXED32 : WireFormat::WIRETYPE_FIXED64;

    static void WriteBson(bson_t* document, const char* key, int keyLength, T value)
    {
        bson_append_double(document, key, keyLength, static_cast<double>(value));
    }
    static void ReadBson(const bson_iter_t& element, T& value)
    {
        value = static_cast<T>(BsonValue::ReadDouble(element, sizeof(T) == 4 ? "Single" : "Double"));
    }
    static void WriteProto(ProtoWriter& writer, int number, T value)
    {
        writer.WriteTag(WireFormat::MakeTag(number, ProtoWireType));
        if constexpr (sizeof(T) == 4)
        {
            writer.WriteLittleEndian32(WireFormat::EncodeFloat(static_cast<float>(value)));
        }
        else
        {
            writer.WriteLittleEndian64(WireFormat::EncodeDouble(static_cast<double>(value)));
        }
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, T& value)
    {
        ProtoWire::ExpectWireType(wireType, ProtoWireType, number);
        if constexpr (sizeof(T) == 4)
        {
            value = WireFormat::DecodeFloat(ProtoWire::ReadFixed32(reader));
        }
        else
        {
            value = static_cast<T>(WireFormat::DecodeDouble(ProtoWire::ReadFixed64(reader)));
        }
    }
};

template <typename E>
requires std::is_enum_v<E>
struct ValueCodec<E>
{
    using Underlying = std::conditional_t<
        sizeof(E) <= 4,
        std::conditional_t<std::is_signed_v<std::underlying_type_t<E>>, std::int32_t, std::uint32_t>,
        std::conditional_t<std::is_signed_v<std::underlying_type_t<E>>, std::int64_t, std::uint64_t>>;
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_VARINT;

    static void WriteBson(bson_t* document, const char* key, int keyLength, E value)
    {
        if constexpr (sizeof(E) <= 4)
        {
            // Enumerations are written as Int32 whatever their width, the form stored files and peers use.
            bson_append_int32(document, key, keyLength, static_cast<std::int32_t>(value));
        }
        else
        {
            ValueCodec<Underlying>::WriteBson(document, key, keyLength, static_cast<Underlying>(value));
        }
    }
    static void ReadBson(const bson_iter_t& element, E& value)
    {
        if constexpr (sizeof(E) <= 4)
        {
            value = static_cast<E>(BsonValue::ReadInteger(element, "Enum",
                                                          std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::uint32_t>::max()));
        }
        else
        {
            Underlying raw{};
            ValueCodec<Underlying>::ReadBson(element, raw);
            value = static_cast<E>(raw);
        }
    }
    static void WriteProto(ProtoWriter& writer, int number, E value)
    {
        ValueCodec<std::underlying_type_t<E>>::WriteProto(writer, number,
                                                          static_cast<std::underlying_type_t<E>>(value));
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, E& value)
    {
        std::underlying_type_t<E> raw{};
        ValueCodec<std::underlying_type_t<E>>::ReadProto(reader, wireType, number, raw);
        value = static_cast<E>(raw);
    }
};

template <>
struct ValueCodec<std::string>
{
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_LENGTH_DELIMITED;
    static void WriteBson(bson_t* document, const char* key, int keyLength, const std::string& value)
    {
        bson_append_utf8(document, key, keyLength, value.data(), static_cast<int>(value.size()));
    }
    static void ReadBson(const bson_iter_t& element, std::string& value)
    {
        BsonValue::ReadString(element, value);
    }
    static void WriteProto(ProtoWriter& writer, int number, const std::string& value)
    {
        writer.WriteTag(WireFormat::MakeTag(number, ProtoWireType));
        writer.WriteVarint32(static_cast<std::uint32_t>(value.size()));
        writer.WriteString(value);
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, std::string& value)
    {
        ProtoWire::ExpectWireType(wireType, ProtoWireType, number);
        ProtoWire::ReadText(reader, value);
    }
};

template <>
struct ValueCodec<std::vector<std::uint8_t>>
{
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_LENGTH_DELIMITED;
    static void WriteBson(bson_t* document, const char* key, int keyLength,
                          const std::vector<std::uint8_t>& value)
    {
        bson_append_binary(document, key, keyLength, BSON_SUBTYPE_BINARY, value.data(),
                           static_cast<std::uint32_t>(value.size()));
    }
    static void ReadBson(const bson_iter_t& element, std::vector<std::uint8_t>& value)
    {
        if (BsonValue::IsNull(element))
        {
            return;
        }
        const std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
        BsonValue::ReadBinary(element, data, length);
        value.assign(data, data + length);
    }
    static void WriteProto(ProtoWriter& writer, int number, const std::vector<std::uint8_t>& value)
    {
        writer.WriteTag(WireFormat::MakeTag(number, ProtoWireType));
        writer.WriteVarint32(static_cast<std::uint32_t>(value.size()));
        if (!value.empty())
        {
            writer.WriteRaw(value.data(), static_cast<int>(value.size()));
        }
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number,
                          std::vector<std::uint8_t>& value)
    {
        ProtoWire::ExpectWireType(wireType, ProtoWireType, number);
        std::string bytes;
        ProtoWire::ReadBytes(reader, bytes);
        value.assign(bytes.begin(), bytes.end());
    }
};

template <typename T>
struct ValueCodec<std::optional<T>>
{
    static constexpr WireType ProtoWireType = ValueCodec<T>::ProtoWireType;
    static void WriteBson(bson_t* document, const char* key, int keyLength, const std::optional<T>& value)
    {
        if (value)
        {
            ValueCodec<T>::WriteBson(document, key, keyLength, *value);
        }
        else
        {
            bson_append_null(document, key, keyLength);
        }
    }
    static void ReadBson(const bson_iter_t& element, std::optional<T>& value)
    {
        if (BsonValue::IsNull(element))
        {
            value.reset();
            return;
        }
        if constexpr (std::is_same_v<T, std::string>)
        {
            value.emplace(BsonValue::ReadStringView(element));  // built at its size, not assigned to
        }
        else
        {
            ValueCodec<T>::ReadBson(element, value.emplace());
        }
    }
    static void WriteProto(ProtoWriter& writer, int number, const std::optional<T>& value)
    {
        if (value)
        {
            ValueCodec<T>::WriteProto(writer, number, *value);
        }
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, std::optional<T>& value)
    {
        if (!value)
        {
            value.emplace();
        }
        ValueCodec<T>::ReadProto(reader, wireType, number, *value);
    }
};

template <typename T, typename A>
requires(!std::same_as<T, std::uint8_t>) struct ValueCodec<std::vector<T, A>>
{
    static constexpr WireType ProtoWireType = ValueCodec<T>::ProtoWireType;
    static void WriteBson(bson_t* document, const char* key, int keyLength, const std::vector<T, A>& value)
    {
        bson_t array;
        bson_append_array_begin(document, key, keyLength, &array);
        std::uint32_t index = 0;
        for (const auto& element : value)
        {
            const BsonValue::ArrayKey arrayKey(index++);
            ValueCodec<T>::WriteBson(&array, arrayKey.key, arrayKey.length, static_cast<const T&>(element));
        }
        bson_append_array_end(document, &array);
    }
    static void ReadBson(const bson_iter_t& element, std::vector<T, A>& value)
    {
        if (BsonValue::IsNull(element))
        {
            return;
        }
        auto children = BsonValue::Children(element, BSON_TYPE_ARRAY, "Array");
        value.clear();
        while (bson_iter_next(&children))
        {
            if constexpr (std::is_same_v<T, bool>)
            {
                bool item = false;  // std::vector<bool> hands out proxies, not references
                ValueCodec<bool>::ReadBson(children, item);
                value.push_back(item);
            }
            else
            {
                // Read in place: records are costly to move, and a failed element must not remain.
                auto& item = value.emplace_back();
                try
                {
                    ValueCodec<T>::ReadBson(children, item);
                }
                catch (...)
                {
                    value.pop_back();
                    throw;
                }
            }
        }
        BsonValue::CheckEnd(children);
    }
    static void WriteProto(ProtoWriter& writer, int number, const std::vector<T, A>& value)
    {
        for (const auto& element : value)
        {
            ValueCodec<T>::WriteProto(writer, number, static_cast<const T&>(element));
        }
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, std::vector<T, A>& value)
    {
        Detail::ReadRepeated<T>(reader, wireType, number,
                                [&](T&& item) { value.push_back(std::move(item)); });
    }
};

template <typename M>
requires(Detail::IsStringMap<M>::value || Detail::IsIntegerMap<M>::value) struct ValueCodec<M>
{
    using Key = typename M::key_type;
    using Mapped = typename M::mapped_type;
    static constexpr bool StringKeys = Detail::IsStringMap<M>::value;
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_LENGTH_DELIMITED;

    static void WriteBson(bson_t* document, const char* key, int keyLength, const M& value)
    {
        bson_t child;
        if constexpr (StringKeys)
        {
            bson_append_document_begin(document, key, keyLength, &child);
            for (const auto& [name, mapped] : value)
            {
                ValueCodec<Mapped>::WriteBson(&child, name.data(), static_cast<int>(name.size()), mapped);
            }
            bson_append_document_end(document, &child);
        }
        else
        {
            bson_append_array_begin(document, key, keyLength, &child);
            std::uint32_t index = 0;
            for (const auto& [number, mapped] : value)
            {
                const BsonValue::ArrayKey arrayKey(index++);
                bson_t pair;
                bson_append_array_begin(&child, arrayKey.key, arrayKey.length, &pair);
                ValueCodec<Key>::WriteBson(&pair, "0", 1, number);
                ValueCodec<Mapped>::WriteBson(&pair, "1", 1, mapped);
                bson_append_array_end(&child, &pair);
            }
            bson_append_array_end(document, &child);
        }
    }
    static void ReadBson(const bson_iter_t& element, M& value)
    {
        if (BsonValue::IsNull(element))
        {
            return;
        }
        value.clear();
        if constexpr (StringKeys)
        {
            auto children = BsonValue::Children(element, BSON_TYPE_DOCUMENT, "Document");
            while (bson_iter_next(&children))
            {
                Mapped mapped{};
                ValueCodec<Mapped>::ReadBson(children, mapped);
                value.insert_or_assign(std::string(bson_iter_key(&children), bson_iter_key_len(&children)),
                                       std::move(mapped));
            }
            BsonValue::CheckEnd(children);
        }
        else
        {
            auto children = BsonValue::Children(element, BSON_TYPE_ARRAY, "Array");
            while (bson_iter_next(&children))
            {
                auto pair = BsonValue::Children(children, BSON_TYPE_ARRAY, "Array");
                Key number{};
                Mapped mapped{};
                if (!bson_iter_next(&pair))
                {
                    throw FormatException("A dictionary entry array needs a key and a value.");
                }
                ValueCodec<Key>::ReadBson(pair, number);
                if (!bson_iter_next(&pair))
                {
                    throw FormatException("A dictionary entry array needs a key and a value.");
                }
                ValueCodec<Mapped>::ReadBson(pair, mapped);
                value.insert_or_assign(number, std::move(mapped));
            }
            BsonValue::CheckEnd(children);
        }
    }
    static void WriteProto(ProtoWriter& writer, int number, const M& value)
    {
        for (const auto& item : value)
        {
            ProtoWire::WriteNested(writer, number,
                                   [&item](ProtoWriter& entry)
                                   {
                                       ValueCodec<Key>::WriteProto(entry, 1, item.first);
                                       ValueCodec<Mapped>::WriteProto(entry, 2, item.second);
                                   });
        }
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, M& value)
    {
        ProtoWire::ExpectWireType(wireType, ProtoWireType, number);
        ProtoWire::NestedScope scope(reader);
        Key key{};
        Mapped mapped{};
        while (const auto tag = reader.ReadTag())
        {
            const int field = WireFormat::GetTagFieldNumber(tag);
            const auto fieldWire = WireFormat::GetTagWireType(tag);
            if (field == 1)
            {
                ValueCodec<Key>::ReadProto(reader, fieldWire, field, key);
            }
            else if (field == 2)
            {
                ValueCodec<Mapped>::ReadProto(reader, fieldWire, field, mapped);
            }
            else if (!WireFormat::SkipField(&reader, tag))
            {
                ProtoWire::ThrowMalformed("bad field in a map entry");
            }
        }
        scope.Leave();
        value.insert_or_assign(std::move(key), std::move(mapped));
    }
};

template <typename P>
requires Detail::IsSmartPointer<P>::value struct ValueCodec<P>
{
    using Element = typename Detail::IsSmartPointer<P>::Element;
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_LENGTH_DELIMITED;

    /// The registered type of what `pointer` points to and a pointer to that exact type.
    static std::pair<const TypeInfo*, const void*> Actual(const Element& value)
    {
        if constexpr (std::is_base_of_v<Object, Element>)
        {
            const auto& actual = TypeOf(static_cast<const Object&>(value));
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): only read through.
            return {&actual, actual.FromObject(const_cast<Object*>(static_cast<const Object*>(&value)))};
        }
        else
        {
            return {&TypeOf<Element>(), &value};
        }
    }

    static void WriteBson(bson_t* document, const char* key, int keyLength, const P& value)
    {
        if (!value)
        {
            bson_append_null(document, key, keyLength);
            return;
        }
        const auto [type, object] = Actual(*value);
        bson_t child;
        bson_append_document_begin(document, key, keyLength, &child);
        DocumentMapping::WriteBson(*type, object, &child, type != &TypeOf<Element>());
        bson_append_document_end(document, &child);
    }
    static void ReadBson(const bson_iter_t& element, P& value)
    {
        if (BsonValue::IsNull(element))
        {
            value.reset();
            return;
        }
        auto children = BsonValue::Children(element, BSON_TYPE_DOCUMENT, "Document");
        value = Create(DocumentMapping::ResolveDiscriminator(TypeOf<Element>(), children));
        const auto [type, object] = Actual(*value);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the object was just made here.
        DocumentMapping::ReadBson(*type, const_cast<void*>(object), children);
    }
    static void WriteProto(ProtoWriter& writer, int number, const P& value)
    {
        if (!value)
        {
            return;
        }
        const auto actual = Actual(*value);
        const TypeInfo* type = actual.first;
        const void* object = actual.second;
        if (type != &TypeOf<Element>())
        {
            throw NotSupportedException("Protocol Buffers carry no class name, so field " +
                                        std::to_string(number) + " cannot hold a " +
                                        std::string(type->FullName()) + " in place of a " +
                                        std::string(TypeOf<Element>().FullName()));
        }
        ProtoWire::WriteNested(
            writer, number, [&](ProtoWriter& nested) { DocumentMapping::WriteProto(*type, object, nested); });
    }
    static void ReadProto(ProtoReader& reader, WireType wireType, int number, P& value)
    {
        ProtoWire::ExpectWireType(wireType, ProtoWireType, number);
        if (!value)
        {
            value = Create(TypeOf<Element>());
        }
        ProtoWire::NestedScope scope(reader);
        DocumentMapping::ReadProto(TypeOf<Element>(), value.get(), reader);
        scope.Leave();
    }

private:
    static P Create(const TypeInfo& type)
    {
        if constexpr (std::is_base_of_v<Object, Element>)
        {
            auto created = type.CreateInstance();
            auto* typed = dynamic_cast<Element*>(created.get());
            if (typed == nullptr)
            {
                throw FormatException(std::string(type.FullName()) + " is not a " +
                                      std::string(TypeOf<Element>().FullName()));
            }
            created.release();  // NOLINT(bugprone-unused-return-value): ownership moves to `typed`.
            return Detail::IsSmartPointer<P>::Adopt(typed);
        }
        else if constexpr (std::is_default_constructible_v<Element> && !std::is_abstract_v<Element>)
        {
            return P(new Element());  // NOLINT(cppcoreguidelines-owning-memory): adopted at once.
        }
        else
        {
            throw NotSupportedException("cannot create a " + std::string(type.FullName()));
        }
    }
};

/// GLM vectors: documents and messages of their members x, y, z, w (field numbers 1 to 4).
template <glm::length_t L, typename T, glm::qualifier Q>
struct MessageTraits<glm::vec<L, T, Q>>
{
    using Vector = glm::vec<L, T, Q>;
    static void WriteBson(bson_t* document, const Vector& value)
    {
        for (glm::length_t i = 0; i < L; ++i)
        {
            ValueCodec<T>::WriteBson(document, Detail::VectorMemberNames[i], 1, value[i]);
        }
    }
    static void ReadBson(bson_iter_t& children, Vector& value)
    {
        while (bson_iter_next(&children))
        {
            const char* key = bson_iter_key(&children);
            for (glm::length_t i = 0; i < L; ++i)
            {
                if (std::strcmp(key, Detail::VectorMemberNames[i]) == 0)
                {
                    ValueCodec<T>::ReadBson(children, value[i]);
                }
            }
        }
        BsonValue::CheckEnd(children);
    }
    static void WriteProto(ProtoWriter& writer, const Vector& value)
    {
        for (glm::length_t i = 0; i < L; ++i)
        {
            ValueCodec<T>::WriteProto(writer, i + 1, value[i]);
        }
    }
    static void ReadProto(ProtoReader& reader, Vector& value)
    {
        while (const auto tag = reader.ReadTag())
        {
            const int number = WireFormat::GetTagFieldNumber(tag);
            if (number >= 1 && number <= L)
            {
                ValueCodec<T>::ReadProto(reader, WireFormat::GetTagWireType(tag), number, value[number - 1]);
            }
            else if (!WireFormat::SkipField(&reader, tag))
            {
                ProtoWire::ThrowMalformed("bad field in a vector");
            }
        }
        if (!reader.ConsumedEntireMessage())
        {
            ProtoWire::ThrowMalformed("bad tag in a vector");
        }
    }
};

/// The quaternion has one member, the four-component vector `value` (field 1).
template <typename T, glm::qualifier Q>
struct MessageTraits<glm::qua<T, Q>>
{
    using Quaternion = glm::qua<T, Q>;
    using Vector = glm::vec<4, T, Q>;
    static Vector ToVector(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    static void FromVector(const Vector& v, Quaternion& q)
    {
        q.x = v.x;
        q.y = v.y;
        q.z = v.z;
        q.w = v.w;
    }
    static void WriteBson(bson_t* document, const Quaternion& value)
    {
        ValueCodec<Vector>::WriteBson(document, "value", 5, ToVector(value));
    }
    static void ReadBson(bson_iter_t& children, Quaternion& value)
    {
        auto vector = ToVector(value);
        if (bson_iter_find(&children, "value"))
        {
            ValueCodec<Vector>::ReadBson(children, vector);
        }
        FromVector(vector, value);
    }
    static void WriteProto(ProtoWriter& writer, const Quaternion& value)
    {
        ValueCodec<Vector>::WriteProto(writer, 1, ToVector(value));
    }
    static void ReadProto(ProtoReader& reader, Quaternion& value)
    {
        auto vector = ToVector(value);
        while (const auto tag = reader.ReadTag())
        {
            if (WireFormat::GetTagFieldNumber(tag) == 1)
            {
                ValueCodec<Vector>::ReadProto(reader, WireFormat::GetTagWireType(tag), 1, vector);
            }
            else if (!WireFormat::SkipField(&reader, tag))
            {
                ProtoWire::ThrowMalformed("bad field in a quaternion");
            }
        }
        if (!reader.ConsumedEntireMessage())
        {
            ProtoWire::ThrowMalformed("bad tag in a quaternion");
        }
        FromVector(vector, value);
    }
};

/// The codec table of member type V.
template <typename V>
struct FieldCodecTable
{
    [[nodiscard]] static const FieldCodec& Get() noexcept
    {
        static constexpr FieldCodec codec{
            [](bson_t* document, const char* key, int keyLength, const void* value)
            { ValueCodec<V>::WriteBson(document, key, keyLength, *static_cast<const V*>(value)); },
            [](const bson_iter_t& element, void* value)
            { ValueCodec<V>::ReadBson(element, *static_cast<V*>(value)); },
            [](ProtoWriter& writer, int number, const void* value)
            { ValueCodec<V>::WriteProto(writer, number, *static_cast<const V*>(value)); },
            [](ProtoReader& reader, WireType wireType, int number, void* value)
            { ValueCodec<V>::ReadProto(reader, wireType, number, *static_cast<V*>(value)); },
        };
        return codec;
    }
};

}  // namespace Vyr
