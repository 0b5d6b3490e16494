#include "host/assets/FileVerifier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "core/compression/Crc32.h"
#include "runtime/threading/ThreadPool.h"

namespace Vyr::Assets
{
namespace
{

// Small enough to stay in the core's cache while the CRC folds over it, large enough that the
// system calls do not show.
constexpr std::size_t ReadChunk = std::size_t{128} * 1024;

class Descriptor
{
public:
    explicit Descriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
        {
            ::close(fd_);
        }
    }
    [[nodiscard]] int Get() const noexcept { return fd_; }

private:
    int fd_;
};

// The CRC-32 of the open file, read to its end; nullopt on a read error.
std::optional<std::uint32_t> Crc32Of(int fd)
{
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    thread_local std::unique_ptr<std::uint8_t[]> buffer = std::make_unique<std::uint8_t[]>(ReadChunk);
    std::uint32_t crc = 0;
    for (;;)
    {
        const ssize_t read = ::read(fd, buffer.get(), ReadChunk);
        if (read < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return std::nullopt;
        }
        if (read == 0)
        {
            return crc;
        }
        crc = Crc32::Update(crc, {buffer.get(), static_cast<std::size_t>(read)});
    }
}

}  // namespace

VerifyResult FileVerifier::Verify(const std::string& path, std::uint64_t size, std::uint32_t crc)
{
    const Descriptor file(path);
    if (file.Get() < 0)
    {
        return errno == ENOENT || errno == ENOTDIR ? VerifyResult::FileNotExisted : VerifyResult::Exception;
    }
    struct stat status
    {
    };
    if (::fstat(file.Get(), &status) != 0)
    {
        return VerifyResult::Exception;
    }
    if (!S_ISREG(status.st_mode))
    {
        return VerifyResult::FileNotExisted;
    }
    const auto length = static_cast<std::uint64_t>(status.st_size);
    if (length < size)
    {
        return VerifyResult::FileNotComplete;
    }
    if (length > size)
    {
        return VerifyResult::FileOverflow;
    }
    const std::optional<std::uint32_t> actual = Crc32Of(file.Get());
    if (!actual)
    {
        return VerifyResult::Exception;
    }
    return *actual == crc ? VerifyResult::Succeed : VerifyResult::FileCrcError;
}

std::optional<std::uint32_t> FileVerifier::FileCrc32(const std::string& path)
{
    const Descriptor file(path);
    if (file.Get() < 0)
    {
        return std::nullopt;
    }
    return Crc32Of(file.Get());
}

std::vector<VerifyResult> FileVerifier::VerifyAll(std::span<const FileExpectation> files)
{
    std::vector<VerifyResult> results(files.size(), VerifyResult::Exception);
    if (files.empty())
    {
        return results;
    }
    // Each helper takes the next file as it finishes the last, so a few large files do not
    // leave the others idle. The caller works too and waits only for files that were taken, not
    // for helpers: one that starts late (the pool busy, even with other callers' waits) finds
    // nothing left and touches nothing but the shared counters.
    struct Shared
    {
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> finished{0};
    };
    const auto shared = std::make_shared<Shared>();
    const std::size_t count = files.size();
    const auto work = [shared, count, files, out = results.data()]
    {
        for (std::size_t i = shared->next.fetch_add(1); i < count; i = shared->next.fetch_add(1))
        {
            VerifyResult result = VerifyResult::Exception;
            try
            {
                result = Verify(files[i]);
            }
            catch (...)  // out of memory for the path: the file counts as unreadable
            {
            }
            out[i] = result;
            if (shared->finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count)
            {
                shared->finished.notify_all();
            }
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(count, std::max(1U, std::thread::hardware_concurrency())) - 1;
    for (std::size_t helper = 0; helper < helpers; ++helper)
    {
        ThreadPool::Run(work);
    }
    work();
    for (std::size_t seen = shared->finished.load(std::memory_order_acquire); seen != count;
         seen = shared->finished.load(std::memory_order_acquire))
    {
        shared->finished.wait(seen, std::memory_order_acquire);
    }
    return results;
}

}  // namespace Vyr::Assets
