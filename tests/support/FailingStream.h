#pragma once

#include <cstdint>
#include <span>

#include "core/errors/Exception.h"
#include "core/io/MemoryStream.h"

namespace Vyr::Testing
{

/// A read-only stream over a copy of some bytes whose reads throw IOException once they would
/// pass `failAt`, as a file on a failing disk or a dropped network buffer would.
class FailingStream final : public Stream
{
public:
    FailingStream(std::span<const std::uint8_t> bytes, std::int64_t failAt) : bytes_(bytes), failAt_(failAt)
    {
    }

    [[nodiscard]] bool CanRead() const override { return true; }
    [[nodiscard]] bool CanWrite() const override { return false; }
    [[nodiscard]] bool CanSeek() const override { return true; }
    [[nodiscard]] std::int64_t Length() const override { return bytes_.Length(); }
    [[nodiscard]] std::int64_t Position() const override { return bytes_.Position(); }
    void SetPosition(std::int64_t position) override { bytes_.SetPosition(position); }
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override
    {
        if (bytes_.Position() + count > failAt_)
        {
            throw IOException("the read failed");
        }
        return bytes_.Read(buffer, offset, count);
    }
    void Write(std::span<const std::uint8_t> /*buffer*/, int /*offset*/, int /*count*/) override
    {
        throw NotSupportedException("The stream is read only.");
    }
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override { return bytes_.Seek(offset, origin); }
    void SetLength(std::int64_t /*length*/) override
    {
        throw NotSupportedException("The stream is read only.");
    }
    void Flush() override {}

private:
    MemoryStream bytes_;
    std::int64_t failAt_;
};

}  // namespace Vyr::Testing
