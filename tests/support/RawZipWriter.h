#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vyr::Testing
{

/// One entry of a hand-made archive. Everything a hostile archive could lie about is settable:
/// the raw name bytes, the declared size, the host system and the external attributes.
struct RawZipEntry
{
    std::string Name;
    std::vector<std::uint8_t> Data;
    bool Deflate = false;
    /// The uncompressed size written in the headers; the real size when not set.
    std::optional<std::uint32_t> DeclaredSize{};
    std::uint8_t HostSystem = 0;  ///< 0 MS-DOS, 3 Unix
    std::uint32_t ExternalAttributes = 0;
};

/// A zip archive of the entries, written byte by byte so tests can build archives that no
/// well-behaved library would produce.
[[nodiscard]] std::vector<std::uint8_t> BuildRawZip(const std::vector<RawZipEntry>& entries);

}  // namespace Vyr::Testing
