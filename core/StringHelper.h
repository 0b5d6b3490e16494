#pragma once

#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ByteHelper.h"

namespace Vyr
{

/// Text conversions and the list texts the logs print.
class StringHelper
{
public:
    StringHelper() = delete;

    /// Replaces every "\uXXXX" escape by the UTF-16 unit its four hex digits give; escaped
    /// surrogate pairs are joined, lone ones become U+FFFD. Four word characters that are not
    /// hexadecimal throw FormatException.
    [[nodiscard]] static std::string UnicodeToGB(std::string_view text);

    /// The text's bytes (UTF-8, the default encoding).
    [[nodiscard]] static std::vector<std::uint8_t> ToBytes(std::string_view str);
    [[nodiscard]] static std::vector<std::uint8_t> ToByteArray(std::string_view str);
    [[nodiscard]] static std::vector<std::uint8_t> ToUtf8(std::string_view str);

    /// One byte per two hexadecimal digits; an odd digit count throws ArgumentException, a
    /// non-hexadecimal digit FormatException.
    [[nodiscard]] static std::vector<std::uint8_t> HexToBytes(std::string_view hexString);

    /// Each element's text followed by ",".
    template <typename T>
    [[nodiscard]] static std::string ListToString(const std::vector<T>& list)
    {
        std::string out;
        for (const T& item : list)
        {
            out += ElementText(item);
            out += ',';
        }
        return out;
    }

    /// " [a, b, c]"; the empty text for a null array.
    template <typename T>
    [[nodiscard]] static std::string ArrayToString(const std::vector<T>* args)
    {
        if (args == nullptr)
        {
            return {};
        }
        return ArrayToString(*args, 0, static_cast<int>(args->size()));
    }

    template <typename T>
    [[nodiscard]] static std::string ArrayToString(const std::vector<T>& args)
    {
        return ArrayToString(&args);
    }

    template <typename T>
    [[nodiscard]] static std::string ArrayToString(const std::vector<T>& args, int index, int count)
    {
        ByteHelper::CheckRange(args.size(), index, count);
        std::string out = " [";
        for (int i = 0; i < count; ++i)
        {
            if (i > 0)
            {
                out += ", ";
            }
            out += ElementText(args[static_cast<std::size_t>(index + i)]);
        }
        out += ']';
        return out;
    }

private:
    // Booleans print as the system's texts do; everything else as its natural text.
    template <typename T>
    [[nodiscard]] static std::string ElementText(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return value ? "True" : "False";
        }
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        {
            return std::string(std::string_view(value));
        }
        else
        {
            return fmt::format("{}", value);
        }
    }
};

}  // namespace Vyr
