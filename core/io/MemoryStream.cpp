/*
 * Keeps a stream's content in a growing byte vector. The size of buffer_ is the capacity, while
 * length_ says how many of its bytes are content, so length_ never exceeds buffer_.size().
 * position_ may lie beyond length_: reads there return 0, and a write first fills the gap. Write
 * and SetLength call EnsureCapacity before touching the bytes, since growing can move the storage.
 */
#include "core/io/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "core/errors/Exception.h"

namespace Vyr
{

// Reserves room only; the bytes do not count as content until they are written or SetLength takes
// them in.
MemoryStream::MemoryStream(std::size_t capacity) : buffer_(capacity) {}

MemoryStream::MemoryStream(std::span<const std::uint8_t> bytes)
    : buffer_(bytes.begin(), bytes.end()), length_(bytes.size())
{
}

void MemoryStream::SetPosition(std::int64_t position)
{
    if (position < 0)
    {
        throw ArgumentOutOfRangeException("position must not be negative");
    }
    position_ = static_cast<std::size_t>(position);
}

int MemoryStream::Read(std::span<std::uint8_t> buffer, int offset, int count)
{
    CheckSlice(buffer.size(), offset, count);
    // Also protects the unsigned subtraction below, which would wrap round to a huge count if
    // position_ were past length_.
    if (position_ >= length_)
    {
        return 0;
    }
    const std::size_t n = std::min(length_ - position_, static_cast<std::size_t>(count));
    std::memcpy(buffer.data() + offset, buffer_.data() + position_, n);
    position_ += n;
    return static_cast<int>(n);
}

void MemoryStream::Write(std::span<const std::uint8_t> buffer, int offset, int count)
{
    CheckSlice(buffer.size(), offset, count);
    const std::size_t end = position_ + static_cast<std::size_t>(count);
    EnsureCapacity(end);
    // Shrinking with SetLength leaves old bytes in the buffer, so the gap must be cleared or they
    // would reappear. With length 3, position 5 and 2 bytes to write, bytes 3 and 4 become 0 and
    // the length becomes 7.
    if (position_ > length_)
    {
        std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(length_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(position_), std::uint8_t{0});
    }
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0)
    {
        std::memcpy(buffer_.data() + position_, buffer.data() + offset, static_cast<std::size_t>(count));
    }
    position_ = end;
    // Overwriting in the middle keeps the length; only a write that ends past it extends the
    // content.
    length_ = std::max(length_, end);
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    std::int64_t base = 0;
    switch (origin)
    {
        case SeekOrigin::Begin:
            base = 0;
            break;
        case SeekOrigin::Current:
            base = Position();
            break;
        case SeekOrigin::End:
            base = Length();
            break;
    }
    // With length 10, End and -3 give 7. position_ is assigned only after the check, so a refused
    // seek leaves it unchanged.
    const std::int64_t target = base + offset;
    if (target < 0)
    {
        throw IOException("An attempt was made to move the position before the beginning of the stream.");
    }
    position_ = static_cast<std::size_t>(target);
    return target;
}

void MemoryStream::SetLength(std::int64_t length)
{
    if (length < 0)
    {
        throw ArgumentOutOfRangeException("length must not be negative");
    }
    const auto newLength = static_cast<std::size_t>(length);
    EnsureCapacity(newLength);
    if (newLength > length_)
    {
        std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(length_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(newLength), std::uint8_t{0});
    }
    length_ = newLength;
    position_ = std::min(position_, length_);
}

void MemoryStream::EnsureCapacity(std::size_t needed)
{
    // Capacity never shrinks. Growing from 256 for 300 bytes gives 512, while 2000 bytes exceed
    // the doubled size and get exactly 2000.
    if (needed <= buffer_.size())
    {
        return;
    }
    // Doubling keeps appends amortised O(1); 256 avoids a string of tiny growths at the start.
    buffer_.resize(std::max({needed, buffer_.size() * 2, std::size_t{256}}));
}

}  // namespace Vyr
