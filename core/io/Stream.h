#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Vyr
{

enum class SeekOrigin : std::uint8_t
{
    Begin,
    Current,
    End,
};

/// A sequence of bytes that can be read, written or repositioned, as far as its kind allows.
/// Memory buffers, files and the chunked circular buffer all present themselves as streams so
/// that serializers, zip code and network code take any of them.
class Stream
{
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    Stream(Stream&&) = delete;
    Stream& operator=(Stream&&) = delete;
    virtual ~Stream() = default;

    [[nodiscard]] virtual bool CanRead() const = 0;
    [[nodiscard]] virtual bool CanWrite() const = 0;
    [[nodiscard]] virtual bool CanSeek() const = 0;

    [[nodiscard]] virtual std::int64_t Length() const = 0;
    [[nodiscard]] virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;

    /// Reads up to `count` bytes into `buffer` at `offset`; returns how many were read, 0 at the end.
    virtual int Read(std::span<std::uint8_t> buffer, int offset, int count) = 0;
    /// Writes `count` bytes of `buffer` from `offset`.
    virtual void Write(std::span<const std::uint8_t> buffer, int offset, int count) = 0;

    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual void SetLength(std::int64_t length) = 0;
    virtual void Flush() = 0;

    /// Reads one byte, or -1 at the end.
    virtual int ReadByte();
    virtual void WriteByte(std::uint8_t value);

    /// Copies the rest of this stream into `destination`, `bufferSize` bytes at a time.
    void CopyTo(Stream& destination, int bufferSize = 81920);

    /// Convenience forms over a whole span.
    int Read(std::span<std::uint8_t> buffer) { return Read(buffer, 0, static_cast<int>(buffer.size())); }
    void Write(std::span<const std::uint8_t> buffer) { Write(buffer, 0, static_cast<int>(buffer.size())); }

protected:
    /// Throws the argument exceptions every Read/Write override shares for a bad slice.
    static void CheckSlice(std::size_t bufferSize, int offset, int count);
};

}  // namespace Vyr
