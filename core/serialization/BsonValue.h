#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Vyr::BsonValue
{

// Readers of one BSON element into a C++ value, with the conversions the document mapping
// allows: integers from any BSON number that holds a whole value in range, floating point from
// any number, strings and booleans only from their own kind. Failures are FormatExceptions
// whose texts name the C++ side ("Int32") and the BSON side ("String").

[[nodiscard]] std::string_view TypeName(bson_type_t type) noexcept;
[[noreturn]] void ThrowMismatch(std::string_view target, const bson_iter_t& element);

// The element accessors below run once per member read, so they use libbson's inline
// unchecked forms: every element they see was reached by a successful bson_iter_next, which has
// already checked it against the document's bounds, and each reader checks the type itself.

/// The type of the element the iterator stands on.
[[nodiscard]] inline bson_type_t TypeOf(const bson_iter_t& element) noexcept
{
    return bson_iter_type_unsafe(&element);
}

[[nodiscard]] inline bool IsNull(bson_type_t type) noexcept
{
    return type == BSON_TYPE_NULL || type == BSON_TYPE_UNDEFINED;
}
[[nodiscard]] inline bool IsNull(const bson_iter_t& element) noexcept
{
    return IsNull(TypeOf(element));
}

/// The element's key, which BSON keeps NUL-terminated in place.
[[nodiscard]] inline std::string_view Key(const bson_iter_t& element) noexcept
{
    return {bson_iter_key_unsafe(&element), bson_iter_key_len(&element)};
}

[[nodiscard]] std::int64_t ReadInteger(const bson_iter_t& element, std::string_view target, std::int64_t min,
                                       std::int64_t max);
[[nodiscard]] std::uint64_t ReadUnsigned64(const bson_iter_t& element);
[[nodiscard]] double ReadDouble(const bson_iter_t& element, std::string_view target);
[[nodiscard]] bool ReadBoolean(const bson_iter_t& element);
/// The text of a String element, in place in the document.
[[nodiscard]] inline std::string_view ReadStringView(const bson_iter_t& element)
{
    if (TypeOf(element) != BSON_TYPE_UTF8)
    {
        ThrowMismatch("String", element);
    }
    std::size_t length = 0;
    const char* text = bson_iter_utf8_unsafe(&element, &length);
    return {text, length};
}

/// A String element into `value`; Null and Undefined leave it as it is.
inline void ReadString(const bson_iter_t& element, std::string& value)
{
    if (!IsNull(element))
    {
        value.assign(ReadStringView(element));
    }
}
void ReadBinary(const bson_iter_t& element, const std::uint8_t*& data, std::uint32_t& length);

/// An iterator over the children of a document or array element.
[[nodiscard]] bson_iter_t Children(const bson_iter_t& element, bson_type_t expected, std::string_view target);

/// Throws FormatException when iteration stopped at corrupt data rather than at the end.
void CheckEnd(const bson_iter_t& children);

/// The decimal key of an array position, as BSON arrays spell them.
struct ArrayKey
{
    explicit ArrayKey(std::uint32_t index) noexcept
    {
        length = static_cast<int>(bson_uint32_to_string(index, &key, buffer, sizeof buffer));
    }
    char buffer[16]{};
    const char* key = nullptr;
    int length = 0;
};

}  // namespace Vyr::BsonValue
