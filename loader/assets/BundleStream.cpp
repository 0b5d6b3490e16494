/*
 * Unscrambles file bytes in place after each read.
 */
#include "loader/assets/BundleStream.h"

#include "loader/assets/BundleKey.h"

namespace Vyr::Client
{

int BundleStream::Read(std::span<std::uint8_t> buffer, int offset, int count)
{
    const int read = FileStream::Read(buffer, offset, count);
    // A read of 3 bytes at offset 5 changes bytes 5 to 7 alone.
    BundleKey::Apply(buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(read)));
    return read;
}

}  // namespace Vyr::Client
