/*
 * Forwards the running checksum and the next bytes to libdeflate, keeping no state.
 */
#include "core/compression/Crc32.h"

#include <libdeflate.h>

namespace Vyr
{

std::uint32_t Crc32::Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept
{
    return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

}  // namespace Vyr
