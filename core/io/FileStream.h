#pragma once

#include <cstdint>
#include <string>

#include "core/io/Stream.h"

namespace Vyr
{

enum class FileMode : std::uint8_t
{
    CreateNew,     ///< create; fail when the file exists
    Create,        ///< create or truncate
    Open,          ///< open; fail when missing
    OpenOrCreate,  ///< open, creating when missing
    Truncate,      ///< open and truncate; fail when missing
    Append,        ///< open or create, positioned at the end, write only
};

enum class FileAccess : std::uint8_t
{
    Read = 1,
    Write = 2,
    ReadWrite = 3,
};

/// A file on disk as a stream. Owns its descriptor; closing happens on destruction or Close().
/// Failures to open, read or write throw IOException with the path and the system's reason.
class FileStream : public Stream
{
public:
    FileStream(std::string path, FileMode mode);
    FileStream(std::string path, FileMode mode, FileAccess access);
    ~FileStream() override;

    [[nodiscard]] bool CanRead() const override;
    [[nodiscard]] bool CanWrite() const override;
    [[nodiscard]] bool CanSeek() const override { return descriptor_ >= 0; }

    [[nodiscard]] std::int64_t Length() const override;
    [[nodiscard]] std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;

    using Stream::Read;
    using Stream::Write;
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    /// Hands written bytes to the operating system and waits until they are on disk.
    void Flush() override;

    void Close() noexcept;
    [[nodiscard]] const std::string& Name() const noexcept { return path_; }

private:
    void EnsureOpen() const;
    [[noreturn]] void ThrowSystemError(const char* what) const;

    std::string path_;
    FileAccess access_;
    int descriptor_ = -1;
};

}  // namespace Vyr
