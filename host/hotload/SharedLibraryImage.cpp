#include "host/hotload/SharedLibraryImage.h"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>

namespace Vyr::HotUpdate
{
namespace
{

#if defined(__x86_64__)
constexpr std::uint16_t NativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t NativeMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr std::uint16_t NativeMachine = EM_386;
#elif defined(__arm__)
constexpr std::uint16_t NativeMachine = EM_ARM;
#else
#error "no ELF machine known for this target"
#endif

constexpr unsigned char NativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char NativeData =
    static_cast<unsigned char>(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB);

/// Whether [offset, offset + length) lies inside `size` bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t length, std::size_t size)
{
    return offset <= size && length <= size - offset;
}

template <typename T>
T Read(std::span<const std::byte> bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

}  // namespace

std::string SharedLibraryImage::Fault(std::span<const std::byte> bytes)
{
    if (bytes.size() < sizeof(ElfW(Ehdr)) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
    {
        return "not an ELF file";
    }
    const auto header = Read<ElfW(Ehdr)>(bytes, 0);
    if (header.e_ident[EI_CLASS] != NativeClass || header.e_ident[EI_DATA] != NativeData ||
        header.e_machine != NativeMachine)
    {
        return "an ELF file for another machine";
    }
    if (header.e_type != ET_DYN)
    {
        return "an ELF file that is not a shared library";
    }
    if (header.e_phentsize != sizeof(ElfW(Phdr)) ||
        !Inside(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)), bytes.size()))
    {
        return "a shared library whose program headers lie outside its " + std::to_string(bytes.size()) +
               " bytes";
    }
    for (std::size_t index = 0; index < header.e_phnum; ++index)
    {
        const auto segment = Read<ElfW(Phdr)>(bytes, header.e_phoff + index * sizeof(ElfW(Phdr)));
        if (!Inside(segment.p_offset, segment.p_filesz, bytes.size()))
        {
            return "a truncated shared library: segment " + std::to_string(index) + " ends at byte " +
                   std::to_string(segment.p_offset + segment.p_filesz) + " of " +
                   std::to_string(bytes.size());
        }
    }
    return {};
}

}  // namespace Vyr::HotUpdate
