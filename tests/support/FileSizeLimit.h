#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <stdexcept>

namespace Vyr::Testing
{

/// While it lives, no file of the process can grow past `bytes`: a write beyond fails with
/// EFBIG, the way a full disk fails it with ENOSPC. Stands in for a full disk in tests.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
        {
            throw std::runtime_error("getrlimit failed");
        }
        // The kernel signals SIGXFSZ (which ends the process) before failing the write.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        {
            throw std::runtime_error("setrlimit failed");
        }
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    FileSizeLimit(FileSizeLimit&&) = delete;
    FileSizeLimit& operator=(FileSizeLimit&&) = delete;
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace Vyr::Testing
