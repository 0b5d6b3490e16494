#pragma once

#include <span>
#include <string_view>
#include <type_traits>

namespace Vyr
{

/// One named value of an enumeration.
template <typename E>
struct EnumEntry
{
    E value;
    std::string_view name;
};

/// The names of an enumeration's members in declared order. Specialise it beside the enum:
///
///     template <>
///     struct EnumNames<SceneType>
///     {
///         static constexpr EnumEntry<SceneType> Entries[] = {{SceneType::None, "None"}, ...};
///     };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    EnumNames<E>::Entries;
};

class EnumHelper
{
public:
    EnumHelper() = delete;

    /// The position of `value` among E's members in declared order, -1 when no member has it.
    template <NamedEnum E>
    [[nodiscard]] static constexpr int EnumIndex(int value) noexcept
    {
        int index = 0;
        for (const auto& entry : std::span(EnumNames<E>::Entries))
        {
            if (static_cast<long long>(entry.value) == value)
            {
                return index;
            }
            ++index;
        }
        return -1;
    }

    /// The member named exactly `name`, or E's default value when no member has that name.
    template <NamedEnum E>
    [[nodiscard]] static constexpr E FromString(std::string_view name) noexcept
    {
        for (const auto& entry : std::span(EnumNames<E>::Entries))
        {
            if (entry.name == name)
            {
                return entry.value;
            }
        }
        return E{};
    }

    /// The name of `value`, empty when no member has it.
    template <NamedEnum E>
    [[nodiscard]] static constexpr std::string_view ToString(E value) noexcept
    {
        for (const auto& entry : std::span(EnumNames<E>::Entries))
        {
            if (entry.value == value)
            {
                return entry.name;
            }
        }
        return {};
    }
};

}  // namespace Vyr
