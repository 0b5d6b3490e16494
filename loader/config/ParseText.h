#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vyr
{

/// Numbers and booleans read from stored text, the same in every process locale: white space
/// around the value and a leading sign are accepted, a decimal point is always '.', and anything
/// else is refused. The Parse forms throw FormatException; the TryParse forms return nullopt.
class ParseText
{
public:
    ParseText() = delete;

    [[nodiscard]] static std::optional<std::int32_t> TryParseInt32(std::string_view text) noexcept;
    [[nodiscard]] static std::optional<std::uint32_t> TryParseUInt32(std::string_view text) noexcept;
    [[nodiscard]] static std::optional<double> TryParseDouble(std::string_view text) noexcept;
    [[nodiscard]] static std::optional<float> TryParseSingle(std::string_view text) noexcept;
    /// "True" or "False" in any case.
    [[nodiscard]] static std::optional<bool> TryParseBoolean(std::string_view text) noexcept;

    [[nodiscard]] static std::int32_t ParseInt32(std::string_view text);
    [[nodiscard]] static std::uint32_t ParseUInt32(std::string_view text);
    [[nodiscard]] static double ParseDouble(std::string_view text);
    [[nodiscard]] static float ParseSingle(std::string_view text);
    [[nodiscard]] static bool ParseBoolean(std::string_view text);
};

}  // namespace Vyr
