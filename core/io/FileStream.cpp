/*
 * Implements the stream operations directly on a POSIX file descriptor, without a buffer of its
 * own, so each Read or Write goes to the system at once. The kernel holds the file position, which
 * Read, Write and Seek share and move. A descriptor of -1 marks a closed stream: operations that
 * need the file call EnsureOpen first, and CanRead and CanWrite then answer false. Failing system
 * calls end in ThrowSystemError, which turns errno into the exception's text.
 */
#include "core/io/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

int OpenFlags(FileMode mode, FileAccess access)
{
    // Close-on-exec keeps the descriptor from leaking into programs that this process starts.
    int flags = O_CLOEXEC;
    switch (access)
    {
        case FileAccess::Read:
            flags |= O_RDONLY;
            break;
        case FileAccess::Write:
            flags |= O_WRONLY;
            break;
        case FileAccess::ReadWrite:
            flags |= O_RDWR;
            break;
    }
    switch (mode)
    {
        case FileMode::CreateNew:
            flags |= O_CREAT | O_EXCL;
            break;
        case FileMode::Create:
            flags |= O_CREAT | O_TRUNC;
            break;
        case FileMode::Open:
            break;
        case FileMode::OpenOrCreate:
            flags |= O_CREAT;
            break;
        case FileMode::Truncate:
            flags |= O_TRUNC;
            break;
        case FileMode::Append:
            // O_APPEND makes the system put each write at the current end of the file, wherever a
            // Seek has moved the position.
            flags |= O_CREAT | O_APPEND;
            break;
    }
    return flags;
}

FileAccess DefaultAccess(FileMode mode)
{
    // Append must default to Write, because the constructor rejects it with any other access.
    return mode == FileMode::Append ? FileAccess::Write : FileAccess::ReadWrite;
}

}  // namespace

FileStream::FileStream(std::string path, FileMode mode)
    : FileStream(std::move(path), mode, DefaultAccess(mode))
{
}

FileStream::FileStream(std::string path, FileMode mode, FileAccess access)
    : path_(std::move(path)), access_(access)
{
    if (mode == FileMode::Append && access != FileAccess::Write)
    {
        throw ArgumentException("Append access can be requested only in write-only mode.");
    }
    // Used only when the call creates the file, and reduced by the process's umask; an existing
    // file keeps its mode.
    constexpr mode_t permissions = 0644;
    descriptor_ = ::open(path_.c_str(), OpenFlags(mode, access), permissions);
    if (descriptor_ < 0)
    {
        ThrowSystemError("open");
    }
}

FileStream::~FileStream()
{
    Close();
}

void FileStream::Close() noexcept
{
    if (descriptor_ >= 0)
    {
        ::close(descriptor_);
        // Makes a second Close, or the destructor after Close, do nothing. The system may already
        // have given the old number to another file, which a repeated close would hit.
        descriptor_ = -1;
    }
}

bool FileStream::CanRead() const
{
    // FileAccess values are bit flags: ReadWrite is 3, and 3 & 1 is non-zero, so it counts as
    // readable; Write is 2, and 2 & 1 is 0.
    return descriptor_ >= 0 && (static_cast<int>(access_) & static_cast<int>(FileAccess::Read)) != 0;
}

bool FileStream::CanWrite() const
{
    return descriptor_ >= 0 && (static_cast<int>(access_) & static_cast<int>(FileAccess::Write)) != 0;
}

std::int64_t FileStream::Length() const
{
    EnsureOpen();
    struct stat info
    {
    };
    if (::fstat(descriptor_, &info) != 0)
    {
        ThrowSystemError("stat");
    }
    return info.st_size;
}

std::int64_t FileStream::Position() const
{
    EnsureOpen();
    // Moving by 0 from the current position reports it without changing it.
    const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
    if (position < 0)
    {
        ThrowSystemError("seek");
    }
    return position;
}

void FileStream::SetPosition(std::int64_t position)
{
    Seek(position, SeekOrigin::Begin);
}

int FileStream::Read(std::span<std::uint8_t> buffer, int offset, int count)
{
    CheckSlice(buffer.size(), offset, count);
    EnsureOpen();
    // Repeats only when a signal interrupted the call. A short read is returned as it is, so
    // callers that need exactly count bytes must loop; for a non-zero count, 0 means end of file.
    for (;;)
    {
        const ssize_t n = ::read(descriptor_, buffer.data() + offset, static_cast<std::size_t>(count));
        if (n >= 0)
        {
            return static_cast<int>(n);
        }
        if (errno != EINTR)
        {
            ThrowSystemError("read");
        }
    }
}

void FileStream::Write(std::span<const std::uint8_t> buffer, int offset, int count)
{
    CheckSlice(buffer.size(), offset, count);
    EnsureOpen();
    const std::uint8_t* data = buffer.data() + offset;
    auto remaining = static_cast<std::size_t>(count);
    // The system may accept only part of the data. With 10 bytes to write and 6 taken, data moves
    // on by 6 and the next round writes the remaining 4.
    while (remaining > 0)
    {
        const ssize_t n = ::write(descriptor_, data, remaining);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                // Nothing was written when the call reports an interruption, so the same range is
                // tried again.
                continue;
            }
            ThrowSystemError("write");
        }
        data += n;
        remaining -= static_cast<std::size_t>(n);
    }
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    EnsureOpen();
    int whence = SEEK_SET;
    switch (origin)
    {
        case SeekOrigin::Begin:
            whence = SEEK_SET;
            break;
        case SeekOrigin::Current:
            whence = SEEK_CUR;
            break;
        case SeekOrigin::End:
            whence = SEEK_END;
            break;
    }
    // A position past the end is allowed and does not change the length; a later write there
    // leaves a gap that reads as zeros.
    const off_t position = ::lseek(descriptor_, offset, whence);
    if (position < 0)
    {
        ThrowSystemError("seek");
    }
    return position;
}

void FileStream::SetLength(std::int64_t length)
{
    EnsureOpen();
    // Added bytes read as zeros. The position stays where it was, even when the file is cut
    // shorter than that; MemoryStream::SetLength pulls it back instead.
    if (::ftruncate(descriptor_, length) != 0)
    {
        ThrowSystemError("truncate");
    }
}

void FileStream::Flush()
{
    EnsureOpen();
    // EINVAL means that the descriptor refers to something that cannot be synced, such as a pipe,
    // so it is not treated as a failure.
    if (::fsync(descriptor_) != 0 && errno != EINVAL)
    {
        ThrowSystemError("flush");
    }
}

void FileStream::EnsureOpen() const
{
    if (descriptor_ < 0)
    {
        throw ObjectDisposedException("Cannot access a closed file: " + path_);
    }
}

void FileStream::ThrowSystemError(const char* what) const
{
    // Reads errno, so it must be called straight after the failing system call, before anything
    // else can overwrite the value.
    throw IOException(std::string("cannot ") + what + " '" + path_ + "': " + std::strerror(errno));
}

}  // namespace Vyr
