#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace Vyr::HotUpdate
{

/// What the dynamic linker needs of a module's bytes before it maps them. It trusts the file's
/// headers: a segment that reaches past the end of the file is mapped anyway, and touching it
/// kills the process (SIGBUS). So the bytes are looked at first.
class SharedLibraryImage
{
public:
    SharedLibraryImage() = delete;

    /// Why the bytes are no shared library for this machine (not ELF, another class, byte order
    /// or machine, not a shared object, headers or segments beyond the bytes); empty when they
    /// may be mapped.
    [[nodiscard]] static std::string Fault(std::span<const std::byte> bytes);
};

}  // namespace Vyr::HotUpdate
