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

[[nodiscard]] inline bool IsNull(const bson_iter_t& element) noexcept
{
    const auto type = bson_iter_type(&element);
    return type == BSON_TYPE_NULL || type == BSON_TYPE_UNDEFINED;
}

[[nodiscard]] std::int64_t ReadInteger(const bson_iter_t& element, std::string_view target, std::int64_t min,
                                       std::int64_t max);
[[nodiscard]] std::uint64_t ReadUnsigned64(const bson_iter_t& element);
[[nodiscard]] double ReadDouble(const bson_iter_t& element, std::string_view target);
[[nodiscard]] bool ReadBoolean(const bson_iter_t& element);
void ReadString(const bson_iter_t& element, std::string& value);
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
