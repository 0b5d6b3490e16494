#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vyr
{

struct FieldCodec;

/// The codec table of a member type V (`FieldCodecTable<V>::Get()`). Defined with the value codecs
/// in core/serialization/ValueCodec.h, which a registration that declares fields includes; the
/// registration of a type without fields needs none of them.
template <typename V>
struct FieldCodecTable;

/// How a field takes part in serialization beyond its name and number.
enum class FieldOptions : std::uint8_t
{
    None = 0,
    /// Left out of BSON and JSON documents (still in Protocol Buffers when it has a number).
    BsonIgnore = 1,
};

[[nodiscard]] constexpr bool HasOption(FieldOptions options, FieldOptions option) noexcept
{
    return (static_cast<std::uint8_t>(options) & static_cast<std::uint8_t>(option)) != 0;
}

[[nodiscard]] constexpr FieldOptions operator|(FieldOptions a, FieldOptions b) noexcept
{
    return static_cast<FieldOptions>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

/// One serialized data member of a registered type: its document name, its Protocol Buffers
/// field number (0: not written to Protocol Buffers), and how to reach and encode it.
class FieldInfo
{
public:
    /// Maps a pointer to an object of the declaring type to a pointer to this member.
    using Accessor = void* (*)(void* object) noexcept;

    FieldInfo(std::string name, int number, FieldOptions options, Accessor accessor, const FieldCodec& codec)
        : name_(std::move(name)), number_(number), options_(options), accessor_(accessor), codec_(&codec)
    {
    }

    [[nodiscard]] std::string_view Name() const noexcept { return name_; }
    [[nodiscard]] int Number() const noexcept { return number_; }
    [[nodiscard]] FieldOptions Options() const noexcept { return options_; }
    [[nodiscard]] const FieldCodec& Codec() const noexcept { return *codec_; }

    /// The member inside `object`, which must point to the declaring type (not a derived one;
    /// TypeInfo::ToBase makes that step).
    [[nodiscard]] void* Access(void* object) const noexcept { return accessor_(object); }
    [[nodiscard]] const void* Access(const void* object) const noexcept
    {
        // The accessor only computes an address; constness is restored on the way out.
        return accessor_(const_cast<void*>(object));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    }

private:
    std::string name_;
    int number_;
    FieldOptions options_;
    Accessor accessor_;
    const FieldCodec* codec_;
};

}  // namespace Vyr
