/*
 * Reads single BSON elements as C++ integers, doubles, booleans, binary data or child iterators.
 * Each reader checks the element's type before it uses libbson's unchecked accessors, and a wrong
 * type ends in ThrowMismatch. Numbers convert between BSON's Int32, Int64 and Double, with integer
 * reads refusing fractions and values outside the caller's range. After walking the iterator from
 * Children, CheckEnd tells a normal end from corrupt data.
 */
#include "core/serialization/BsonValue.h"

#include <cmath>

#include "core/errors/Exception.h"

namespace Vyr::BsonValue
{

std::string_view TypeName(bson_type_t type) noexcept
{
    switch (type)
    {
        case BSON_TYPE_DOUBLE:
            return "Double";
        case BSON_TYPE_UTF8:
            return "String";
        case BSON_TYPE_DOCUMENT:
            return "Document";
        case BSON_TYPE_ARRAY:
            return "Array";
        case BSON_TYPE_BINARY:
            return "Binary";
        case BSON_TYPE_UNDEFINED:
            return "Undefined";
        case BSON_TYPE_OID:
            return "ObjectId";
        case BSON_TYPE_BOOL:
            return "Boolean";
        case BSON_TYPE_DATE_TIME:
            return "DateTime";
        case BSON_TYPE_NULL:
            return "Null";
        case BSON_TYPE_REGEX:
            return "RegularExpression";
        case BSON_TYPE_DBPOINTER:
            return "DBPointer";
        case BSON_TYPE_CODE:
            return "JavaScript";
        case BSON_TYPE_SYMBOL:
            return "Symbol";
        case BSON_TYPE_CODEWSCOPE:
            return "JavaScriptWithScope";
        case BSON_TYPE_INT32:
            return "Int32";
        case BSON_TYPE_TIMESTAMP:
            return "Timestamp";
        case BSON_TYPE_INT64:
            return "Int64";
        case BSON_TYPE_DECIMAL128:
            return "Decimal128";
        case BSON_TYPE_MAXKEY:
            return "MaxKey";
        case BSON_TYPE_MINKEY:
            return "MinKey";
        // Takes the end marker and any tag not listed above, so an error message can always name
        // something.
        default:
            return "EndOfDocument";
    }
}

// Callers rely on this not returning: ReadInteger's default case would otherwise go on with the
// value 0.
void ThrowMismatch(std::string_view target, const bson_iter_t& element)
{
    throw FormatException("Cannot deserialize a '" + std::string(target) + "' from BsonType '" +
                          std::string(TypeName(TypeOf(element))) + "'.");
}

namespace
{

[[noreturn]] void ThrowOverflow(std::string_view target)
{
    throw FormatException("Value is out of range for " + std::string(target) + ".");
}

// 2^63 as a double: the first value past the int64 range, exactly representable.
constexpr double TwoTo63 = 9223372036854775808.0;

}  // namespace

// Widens every accepted type to int64 and then applies one inclusive range check; `target` only
// serves the messages. With min 0 and max 255, the Double 200.0 gives 200, 256.0 is out of range,
// 1.5 loses data and a String is a mismatch.
std::int64_t ReadInteger(const bson_iter_t& element, std::string_view target, std::int64_t min,
                         std::int64_t max)
{
    std::int64_t value = 0;
    switch (TypeOf(element))
    {
        case BSON_TYPE_INT32:
            value = bson_iter_int32_unsafe(&element);
            break;
        case BSON_TYPE_INT64:
            value = bson_iter_int64_unsafe(&element);
            break;
        case BSON_TYPE_DOUBLE:
        {
            const double number = bson_iter_double_unsafe(&element);
            // Infinity equals its own truncation, so without the isfinite test it would be
            // reported as out of range instead.
            if (!std::isfinite(number) || std::trunc(number) != number)
            {
                throw FormatException("Double value " + std::to_string(number) + " loses data when read as " +
                                      std::string(target) + ".");
            }
            // Must come before the cast, which is undefined for a double outside int64. The bounds
            // differ because -2^63 is itself a valid int64, while 2^63 is one past the largest.
            if (number < -TwoTo63 || number >= TwoTo63)
            {
                ThrowOverflow(target);
            }
            value = static_cast<std::int64_t>(number);
            break;
        }
        default:
            ThrowMismatch(target, element);
    }
    if (value < min || value > max)
    {
        ThrowOverflow(target);
    }
    return value;
}

// A stored -1 is out of range here rather than wrapping to 2^64 - 1.
std::uint64_t ReadUnsigned64(const bson_iter_t& element)
{
    // BSON keeps unsigned 64-bit values as Int64, so only that range round-trips.
    return static_cast<std::uint64_t>(ReadInteger(element, "UInt64", 0, INT64_MAX));
}

double ReadDouble(const bson_iter_t& element, std::string_view target)
{
    switch (TypeOf(element))
    {
        case BSON_TYPE_DOUBLE:
            return bson_iter_double_unsafe(&element);
        case BSON_TYPE_INT32:
            return bson_iter_int32_unsafe(&element);
        case BSON_TYPE_INT64:
            // Unlike ReadInteger, this accepts a loss: past 2^53 an Int64 may round, so
            // 9007199254740993 reads as 9007199254740992.
            return static_cast<double>(bson_iter_int64_unsafe(&element));
        default:
            ThrowMismatch(target, element);
    }
}

// Numbers are not taken as truth values; an Int32 of 1 is a mismatch.
bool ReadBoolean(const bson_iter_t& element)
{
    if (TypeOf(element) != BSON_TYPE_BOOL)
    {
        ThrowMismatch("Boolean", element);
    }
    return bson_iter_bool_unsafe(&element);
}

// `data` is set to point into the document's own buffer, so it must not be freed or used after the
// document changes or is destroyed. On a mismatch both outputs stay untouched.
void ReadBinary(const bson_iter_t& element, const std::uint8_t*& data, std::uint32_t& length)
{
    if (TypeOf(element) != BSON_TYPE_BINARY)
    {
        ThrowMismatch("Byte[]", element);
    }
    // Read because libbson reports it, then dropped: binary data of any subtype is accepted.
    bson_subtype_t subtype{};
    bson_iter_binary(&element, &subtype, &length, &data);
}

// The returned iterator stands before the first child, so bson_iter_next must be called before
// reading. A failed recurse is reported as a mismatch too.
bson_iter_t Children(const bson_iter_t& element, bson_type_t expected, std::string_view target)
{
    bson_iter_t children{};
    if (TypeOf(element) != expected || !bson_iter_recurse(&element, &children))
    {
        ThrowMismatch(target, element);
    }
    return children;
}

void CheckEnd(const bson_iter_t& children)
{
    // bson_iter_next returns false both at the end and on corrupt data; only the latter leaves a
    // nonzero err_off, so this belongs after the loop.
    if (children.err_off != 0)
    {
        throw FormatException("Corrupt BSON data at offset " + std::to_string(children.err_off) + ".");
    }
}

}  // namespace Vyr::BsonValue
