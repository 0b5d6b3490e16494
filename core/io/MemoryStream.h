#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/io/Stream.h"

namespace Vyr
{

/// A growable in-memory stream. `GetBuffer()` exposes the whole backing store (which may be
/// longer than `Length()`), `ToArray()` copies just the written bytes.
class MemoryStream final : public Stream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::size_t capacity);
    /// A stream over a copy of `bytes`, positioned at 0.
    explicit MemoryStream(std::span<const std::uint8_t> bytes);

    [[nodiscard]] bool CanRead() const override { return true; }
    [[nodiscard]] bool CanWrite() const override { return true; }
    [[nodiscard]] bool CanSeek() const override { return true; }

    [[nodiscard]] std::int64_t Length() const override { return static_cast<std::int64_t>(length_); }
    [[nodiscard]] std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void SetPosition(std::int64_t position) override;

    using Stream::Read;
    using Stream::Write;
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    void Flush() override {}

    [[nodiscard]] std::size_t Capacity() const noexcept { return buffer_.size(); }
    [[nodiscard]] std::span<std::uint8_t> GetBuffer() noexcept { return buffer_; }
    [[nodiscard]] std::span<const std::uint8_t> GetBuffer() const noexcept { return buffer_; }
    /// The written bytes, from 0 to Length().
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const noexcept { return {buffer_.data(), length_}; }
    [[nodiscard]] std::vector<std::uint8_t> ToArray() const
    {
        return {buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length_)};
    }

private:
    void EnsureCapacity(std::size_t needed);

    std::vector<std::uint8_t> buffer_;
    std::size_t length_ = 0;
    std::size_t position_ = 0;
};

}  // namespace Vyr
