#include "core/text/Base64.h"

#include <openssl/evp.h>

#include <array>

#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

constexpr std::string_view InvalidBase64 =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
    "characters, or an illegal character among the padding characters.";

constexpr std::array<std::int8_t, 256> DecodeTable = []
{
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
    {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}();

[[nodiscard]] constexpr bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes)
{
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    if (!bytes.empty())
    {
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                        static_cast<int>(bytes.size()));
    }
    return text;
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text)
{
    std::string symbols;
    symbols.reserve(text.size());
    for (const char c : text)
    {
        if (!IsWhiteSpace(c))
        {
            symbols.push_back(c);
        }
    }
    if (symbols.size() % 4 != 0)
    {
        throw FormatException(std::string(InvalidBase64));
    }
    std::size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=')
    {
        ++padding;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(symbols.size() / 4 * 3);
    std::uint32_t accumulator = 0;
    const std::size_t dataSymbols = symbols.size() - padding;
    for (std::size_t i = 0; i < dataSymbols; ++i)
    {
        const std::int8_t value = DecodeTable[static_cast<unsigned char>(symbols[i])];
        if (value < 0)
        {
            throw FormatException(std::string(InvalidBase64));
        }
        accumulator = (accumulator << 6U) | static_cast<std::uint32_t>(value);
        if (i % 4 == 3)
        {
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> 16U));
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> 8U));
            bytes.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator = 0;
        }
    }
    if (padding == 2)
    {
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 4U));
    }
    else if (padding == 1)
    {
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 10U));
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 2U));
    }
    return bytes;
}

}  // namespace Vyr
