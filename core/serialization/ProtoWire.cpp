#include "core/serialization/ProtoWire.h"

#include <climits>
#include <cstdint>

#include "core/errors/Exception.h"
#include "core/text/Utf16.h"

namespace Vyr::ProtoWire
{

void ThrowMalformed(const char* what)
{
    throw FormatException(std::string("Invalid Protocol Buffers data: ") + what);
}

void ExpectWireType(WireType actual, WireType expected, int number)
{
    if (actual != expected)
    {
        throw FormatException("Invalid wire-type " + std::to_string(static_cast<int>(actual)) +
                              " for field " + std::to_string(number) + ", expected " +
                              std::to_string(static_cast<int>(expected)));
    }
}

std::uint64_t ReadVarint(ProtoReader& reader)
{
    std::uint64_t value = 0;
    if (!reader.ReadVarint64(&value))
    {
        ThrowMalformed("truncated varint");
    }
    return value;
}

std::uint32_t ReadFixed32(ProtoReader& reader)
{
    std::uint32_t value = 0;
    if (!reader.ReadLittleEndian32(&value))
    {
        ThrowMalformed("truncated fixed32");
    }
    return value;
}

std::uint64_t ReadFixed64(ProtoReader& reader)
{
    std::uint64_t value = 0;
    if (!reader.ReadLittleEndian64(&value))
    {
        ThrowMalformed("truncated fixed64");
    }
    return value;
}

void ReadBytes(ProtoReader& reader, std::string& bytes)
{
    std::uint32_t length = 0;
    if (!reader.ReadVarint32(&length) || !reader.ReadString(&bytes, static_cast<int>(length)))
    {
        ThrowMalformed("truncated length-delimited field");
    }
}

void ReadText(ProtoReader& reader, std::string& text)
{
    ReadBytes(reader, text);
    if (!IsValidUtf8(text))
    {
        throw FormatException("Invalid Protocol Buffers data: a string field is not valid UTF-8");
    }
}

namespace
{

/// Whether a length fits in what is left before a bound; a negative count of bytes left means no
/// such bound is set.
[[nodiscard]] bool FitsBefore(std::uint32_t length, int bytesLeft) noexcept
{
    return bytesLeft < 0 ? length <= static_cast<std::uint32_t>(INT_MAX)
                         : length <= static_cast<std::uint32_t>(bytesLeft);
}

}  // namespace

NestedScope::NestedScope(ProtoReader& reader) : reader_(reader)
{
    // A length past the end of the enclosing message must fail here: the reader would cut the
    // new limit to the enclosing one, and a truncated field would read as a shorter one.
    std::uint32_t length = 0;
    if (!reader.ReadVarint32(&length) || !FitsBefore(length, reader.BytesUntilLimit()) ||
        !FitsBefore(length, reader.BytesUntilTotalBytesLimit()))
    {
        ThrowMalformed("bad length of a nested message");
    }
    if (!reader.IncrementRecursionDepth())
    {
        ThrowMalformed("messages nested too deeply");
    }
    limit_ = reader.PushLimit(static_cast<int>(length));
}

void NestedScope::Leave()
{
    if (reader_.BytesUntilLimit() != 0)
    {
        ThrowMalformed("nested message not read to its end");
    }
    reader_.PopLimit(limit_);
    reader_.DecrementRecursionDepth();
}

}  // namespace Vyr::ProtoWire
