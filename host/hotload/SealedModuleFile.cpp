#include "host/hotload/SealedModuleFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/errors/Exception.h"

namespace Vyr::HotUpdate
{
namespace
{

[[noreturn]] void Fail(std::string_view name, std::string_view step)
{
    const int error = errno;
    throw IOException("cannot " + std::string(step) + " the memory file of " + std::string(name) + ": " +
                      std::strerror(error));
}

}  // namespace

SealedModuleFile::SealedModuleFile(std::string_view name, std::span<const std::byte> bytes)
{
    descriptor_ = memfd_create(std::string(name).c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor_ < 0)
    {
        Fail(name, "create");
    }
    try
    {
        std::size_t written = 0;
        while (written < bytes.size())
        {
            const ssize_t count = write(descriptor_, bytes.data() + written, bytes.size() - written);
            if (count < 0)
            {
                if (errno == EINTR)
                {
                    continue;
                }
                Fail(name, "write");
            }
            written += static_cast<std::size_t>(count);
        }
        if (fcntl(descriptor_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        {
            Fail(name, "seal");
        }
    }
    catch (...)
    {
        Close();
        throw;
    }
}

SealedModuleFile::SealedModuleFile(SealedModuleFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1))
{
}

SealedModuleFile& SealedModuleFile::operator=(SealedModuleFile&& other) noexcept
{
    if (this != &other)
    {
        Close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SealedModuleFile::~SealedModuleFile()
{
    Close();
}

std::string SealedModuleFile::Path() const
{
    return "/proc/self/fd/" + std::to_string(descriptor_);
}

void SealedModuleFile::Close() noexcept
{
    if (descriptor_ >= 0)
    {
        close(descriptor_);
        descriptor_ = -1;
    }
}

}  // namespace Vyr::HotUpdate
