#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/io/Stream.h"

namespace Vyr
{

/// MD5 digests as 32 lowercase hexadecimal digits. MD5 identifies content here; it is not
/// a defence against anyone forging it.
class MD5Helper
{
public:
    MD5Helper() = delete;

    [[nodiscard]] static std::string FileMD5(const std::string& filePath);
    /// Of the text's UTF-8 bytes.
    [[nodiscard]] static std::string GenerateMD5(std::string_view txt);
    /// Of the stream from its position to its end.
    [[nodiscard]] static std::string GenerateMD5(Stream& inputStream);
    /// Not a digest: the first 8 bytes of the text read as a little-endian signed integer; a
    /// shorter text throws ArgumentException.
    [[nodiscard]] static std::int64_t GenerateIntID(std::string_view txt);
};

}  // namespace Vyr
