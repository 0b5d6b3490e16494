#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/reflection/EnumHelper.h"

namespace Vyr
{

/// How one value is written into a composite format text. Specialise it for a type of your own:
///
///     template <>
///     struct Vyr::ValueFormatter<Money>
///     {
///         static void Append(std::string& out, const Money& value, std::string_view format);
///     };
///
/// `format` is the part after ':' in "{0:F2}" (empty when there is none). Built in: integers (D, X,
/// N, F, P, E, G), enums (their member's name by default and with G when EnumNames<E> names them,
/// otherwise and with the other formats their number), floating point (shortest round-trip text by default;
/// F, N, P, E, G, R), bool ("True"/"False"), characters, strings, and any type with a `ToString()` member or
/// a pointer to one (null prints nothing). A format the type does not know throws
/// FormatException.
template <typename T>
struct ValueFormatter;

namespace FormatDetail
{

void AppendInteger(std::string& out, std::int64_t value, std::string_view format);
void AppendUnsigned(std::string& out, std::uint64_t value, std::string_view format);
void AppendDouble(std::string& out, double value, std::string_view format);
void AppendFloat(std::string& out, float value, std::string_view format);

template <typename T>
concept CharType = std::same_as<T, char> || std::same_as<T, char8_t>;

template <typename T>
concept IntegerType = std::integral<T> && !std::same_as<T, bool> && !CharType<T>;

template <typename T>
concept HasToString = requires(const T& value)
{
    {
        value.ToString()
        } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept ObjectWithToString = HasToString<T> && !std::is_arithmetic_v<T>;

}  // namespace FormatDetail

template <typename T>
concept Formattable = requires(std::string& out, const T& value, std::string_view format)
{
    ValueFormatter<T>::Append(out, value, format);
};

template <FormatDetail::IntegerType T>
struct ValueFormatter<T>
{
    static void Append(std::string& out, T value, std::string_view format)
    {
        if constexpr (std::is_signed_v<T>)
        {
            // Hex of a negative number is its two's complement in the type's own width.
            if (!format.empty() && (format[0] == 'X' || format[0] == 'x'))
            {
                FormatDetail::AppendUnsigned(out, static_cast<std::make_unsigned_t<T>>(value), format);
                return;
            }
            FormatDetail::AppendInteger(out, value, format);
        }
        else
        {
            FormatDetail::AppendUnsigned(out, value, format);
        }
    }
};

template <typename T>
requires std::is_enum_v<T>
struct ValueFormatter<T>
{
    static void Append(std::string& out, T value, std::string_view format)
    {
        // Texts name an enum value the way its declaration does; a value no member has, an enum
        // without a name table and the numeric formats print the number.
        if constexpr (NamedEnum<T>)
        {
            if (format.empty() || format == "G" || format == "g")
            {
                if (const std::string_view name = EnumHelper::ToString(value); !name.empty())
                {
                    out += name;
                    return;
                }
            }
        }
        ValueFormatter<std::underlying_type_t<T>>::Append(out, static_cast<std::underlying_type_t<T>>(value),
                                                          format);
    }
};

template <>
struct ValueFormatter<double>
{
    static void Append(std::string& out, double value, std::string_view format)
    {
        FormatDetail::AppendDouble(out, value, format);
    }
};

template <>
struct ValueFormatter<float>
{
    static void Append(std::string& out, float value, std::string_view format)
    {
        FormatDetail::AppendFloat(out, value, format);
    }
};

template <>
struct ValueFormatter<bool>
{
    static void Append(std::string& out, bool value, std::string_view /*format*/)
    {
        out += value ? "True" : "False";
    }
};

template <FormatDetail::CharType T>
struct ValueFormatter<T>
{
    static void Append(std::string& out, T value, std::string_view /*format*/)
    {
        out += static_cast<char>(value);
    }
};

template <>
struct ValueFormatter<std::string_view>
{
    static void Append(std::string& out, std::string_view value, std::string_view /*format*/)
    {
        out += value;
    }
};

template <>
struct ValueFormatter<std::string> : ValueFormatter<std::string_view>
{
};

template <>
struct ValueFormatter<const char*>
{
    static void Append(std::string& out, const char* value, std::string_view /*format*/)
    {
        if (value != nullptr)
        {
            out += value;
        }
    }
};

template <>
struct ValueFormatter<char*> : ValueFormatter<const char*>
{
};

template <std::size_t N>
struct ValueFormatter<char[N]>
{
    static void Append(std::string& out, const char (&value)[N], std::string_view /*format*/)
    {
        out += std::string_view(value);
    }
};

template <FormatDetail::ObjectWithToString T>
struct ValueFormatter<T>
{
    static void Append(std::string& out, const T& value, std::string_view /*format*/)
    {
        out += value.ToString();
    }
};

template <typename T>
requires FormatDetail::HasToString<T>
struct ValueFormatter<T*>
{
    static void Append(std::string& out, const T* value, std::string_view /*format*/)
    {
        if (value != nullptr)
        {
            out += value->ToString();
        }
    }
};

/// One argument of a composite format, type-erased so that a whole argument list can travel
/// through a non-template call (a log sink's argument-list entry, say). It refers to the value:
/// keep the value alive while the argument is used.
class FormatArg
{
public:
    template <Formattable T>
    FormatArg(
        const T& value) noexcept  // NOLINT(google-explicit-constructor): argument lists convert implicitly
        : value_(&value), append_(&AppendValue<T>)
    {
    }

    void AppendTo(std::string& out, std::string_view format) const { append_(out, value_, format); }

private:
    template <typename T>
    static void AppendValue(std::string& out, const void* value, std::string_view format)
    {
        ValueFormatter<T>::Append(out, *static_cast<const T*>(value), format);
    }

    const void* value_;
    void (*append_)(std::string&, const void*, std::string_view);
};

using FormatArgs = std::span<const FormatArg>;

/// Composite formatting: "{index[,alignment][:format]}" items filled from `args`, "{{" and "}}"
/// for literal braces. A malformed text, an index past the arguments or a format a value does
/// not know throws FormatException.
[[nodiscard]] std::string FormatList(std::string_view format, FormatArgs args);

/// The same, for text from outside the program (server messages, configuration): an item that
/// cannot be filled stays in the result as it was written, and nothing is thrown.
[[nodiscard]] std::string SafeFormatList(std::string_view format, FormatArgs args) noexcept;

template <Formattable... Args>
[[nodiscard]] std::string Format(std::string_view format, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(format, list);
}

template <Formattable... Args>
[[nodiscard]] std::string SafeFormat(std::string_view format, const Args&... args) noexcept
{
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return SafeFormatList(format, list);
}

}  // namespace Vyr
