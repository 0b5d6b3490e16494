/*
 * Builds the byte-wise and copying operations on the virtual Read and Write, and holds the slice
 * check for overrides.
 */
#include "core/io/Stream.h"

#include <array>
#include <vector>

#include "core/errors/Exception.h"

namespace Vyr
{

int Stream::ReadByte()
{
    std::array<std::uint8_t, 1> one{};
    // The byte is unsigned, so 0xFF comes back as 255 and cannot be mistaken for -1.
    return Read(one, 0, 1) == 1 ? one[0] : -1;
}

void Stream::WriteByte(std::uint8_t value)
{
    const std::array<std::uint8_t, 1> one{value};
    Write(one, 0, 1);
}

void Stream::CopyTo(Stream& destination, int bufferSize)
{
    if (bufferSize <= 0)
    {
        throw ArgumentOutOfRangeException("bufferSize must be positive");
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bufferSize));
    for (int read = Read(buffer, 0, bufferSize); read > 0; read = Read(buffer, 0, bufferSize))
    {
        destination.Write(buffer, 0, read);
    }
}

void Stream::CheckSlice(std::size_t bufferSize, int offset, int count)
{
    if (offset < 0 || count < 0)
    {
        throw ArgumentOutOfRangeException("offset and count must not be negative");
    }
    // Widening before the addition keeps two large ints from overflowing; for a buffer of 10,
    // offset 8 with count 3 gives 11 and throws.
    if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > bufferSize)
    {
        throw ArgumentException("offset and count exceed the buffer");
    }
}

}  // namespace Vyr
