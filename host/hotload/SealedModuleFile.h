#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Vyr::HotUpdate
{

/// The bytes of a module held in an anonymous memory file (`memfd_create`) that is sealed once
/// written: from then on nobody, this process included, can change, grow or shrink it, so what
/// the dynamic linker maps is exactly what was checked. The file is named after the module, which
/// is how it shows in /proc/self/maps and in stack traces.
class SealedModuleFile
{
public:
    /// Throws IOException naming `name` when the file cannot be made, written or sealed.
    SealedModuleFile(std::string_view name, std::span<const std::byte> bytes);
    SealedModuleFile(const SealedModuleFile&) = delete;
    SealedModuleFile& operator=(const SealedModuleFile&) = delete;
    SealedModuleFile(SealedModuleFile&& other) noexcept;
    SealedModuleFile& operator=(SealedModuleFile&& other) noexcept;
    ~SealedModuleFile();

    [[nodiscard]] int Descriptor() const noexcept { return descriptor_; }
    /// The path through which `dlopen` opens the file ("/proc/self/fd/N"). It names this file only
    /// while the object lives: a closed descriptor's number is given to the next file opened.
    [[nodiscard]] std::string Path() const;

private:
    void Close() noexcept;

    int descriptor_ = -1;
};

}  // namespace Vyr::HotUpdate
