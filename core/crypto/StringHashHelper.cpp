#include "core/crypto/StringHashHelper.h"

#include "core/errors/Exception.h"
#include "core/text/Format.h"
#include "core/text/Utf16.h"

namespace Vyr
{

std::int64_t StringHashHelper::GetLongHashCode(std::string_view str)
{
    constexpr std::uint64_t Multiplier = 1313;
    std::uint64_t hash = 0;
    for (const char16_t unit : ToUtf16(str))
    {
        hash = hash * Multiplier + (static_cast<std::uint64_t>(unit) >> 8U);
        hash = hash * Multiplier + (static_cast<std::uint64_t>(unit) & 0xFFU);
    }
    return static_cast<std::int64_t>(hash);
}

int StringHashHelper::Mode(std::string_view strText, int mode)
{
    if (mode <= 0)
    {
        throw Exception(Format("string mode < 0: {0} {1}", strText, mode));
    }
    return static_cast<int>(static_cast<std::uint64_t>(GetLongHashCode(strText)) %
                            static_cast<std::uint64_t>(mode));
}

}  // namespace Vyr
