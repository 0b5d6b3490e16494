#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/ByteHelper.h"
#include "core/text/Format.h"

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

    /// Composite formatting ("{0} {1:F2}").
    template <Formattable... Args>
    [[nodiscard]] static std::string Fmt(std::string_view text, const Args&... args)
    {
        return Format(text, args...);
    }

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
    template <Formattable T>
    [[nodiscard]] static std::string ElementText(const T& value)
    {
        std::string text;
        ValueFormatter<T>::Append(text, value, {});
        return text;
    }
};

}  // namespace Vyr
