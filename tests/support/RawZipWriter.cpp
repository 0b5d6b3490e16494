#include "tests/support/RawZipWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace Vyr::Testing
{
namespace
{

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8U));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFFU);
    Put16(out, value >> 16U);
}

std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in =
        const_cast<Bytef*>(data.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast): zlib reads only
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
    {
        throw std::runtime_error("deflate failed");
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> BuildRawZip(const std::vector<RawZipEntry>& entries)
{
    constexpr std::uint32_t DosTime = 0;
    constexpr std::uint32_t DosDate = (1U << 5U) | 1U;  // 1980-01-01
    std::vector<std::uint8_t> archive;
    std::vector<std::uint8_t> central;
    for (const RawZipEntry& entry : entries)
    {
        const std::vector<std::uint8_t> stored = entry.Deflate ? RawDeflate(entry.Data) : entry.Data;
        const auto crc =
            static_cast<std::uint32_t>(crc32(0, entry.Data.data(), static_cast<uInt>(entry.Data.size())));
        const std::uint32_t size = entry.DeclaredSize.value_or(static_cast<std::uint32_t>(entry.Data.size()));
        const auto compressedSize = static_cast<std::uint32_t>(stored.size());
        const std::uint32_t method = entry.Deflate ? 8 : 0;
        const auto offset = static_cast<std::uint32_t>(archive.size());
        const auto nameLength = static_cast<std::uint32_t>(entry.Name.size());

        Put32(archive, 0x04034b50);
        Put16(archive, 20);
        Put16(archive, 0);
        Put16(archive, method);
        Put16(archive, DosTime);
        Put16(archive, DosDate);
        Put32(archive, crc);
        Put32(archive, compressedSize);
        Put32(archive, size);
        Put16(archive, nameLength);
        Put16(archive, 0);
        archive.insert(archive.end(), entry.Name.begin(), entry.Name.end());
        archive.insert(archive.end(), stored.begin(), stored.end());

        Put32(central, 0x02014b50);
        Put16(central, (static_cast<std::uint32_t>(entry.HostSystem) << 8U) | 20U);
        Put16(central, 20);
        Put16(central, 0);
        Put16(central, method);
        Put16(central, DosTime);
        Put16(central, DosDate);
        Put32(central, crc);
        Put32(central, compressedSize);
        Put32(central, size);
        Put16(central, nameLength);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, entry.ExternalAttributes);
        Put32(central, offset);
        central.insert(central.end(), entry.Name.begin(), entry.Name.end());
    }
    const auto centralOffset = static_cast<std::uint32_t>(archive.size());
    archive.insert(archive.end(), central.begin(), central.end());
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<std::uint32_t>(entries.size()));
    Put16(archive, static_cast<std::uint32_t>(entries.size()));
    Put32(archive, static_cast<std::uint32_t>(central.size()));
    Put32(archive, centralOffset);
    Put16(archive, 0);
    return archive;
}

}  // namespace Vyr::Testing
