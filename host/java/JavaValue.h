#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/java/JavaRef.h"
#include "host/java/JavaType.h"

namespace Vyr::Java
{

/// What a Java call or field read gives back: nothing (a void method, or Java's null object),
/// a primitive, a string (null stays distinct from empty), an object reference, an int array or
/// a byte array (null stays distinct from empty).
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::optional<std::string>, JavaRef,
                 std::vector<std::int32_t>, std::optional<std::vector<std::uint8_t>>>;

/// How a C++ result type is asked for and read from a `JavaValue`. Java's null reads as the
/// type's default (false, 0, an empty text or array) except where the type keeps it
/// (`std::optional`). A value of another kind than asked for throws InvalidOperationException.
template <typename T>
struct JavaResult;

/// The kind a call for a T result asks for.
template <typename T>
concept JavaResultType = requires(JavaValue value)
{
    {
        JavaResult<T>::Kind
        } -> std::convertible_to<JavaKind>;
    JavaResult<T>::From(std::move(value));
};

namespace JavaValueDetail
{
/// Throws InvalidOperationException naming what was asked for and what came.
[[noreturn]] void ThrowMismatch(JavaKind asked, const JavaValue& value);

template <typename T>
T Take(JavaKind asked, JavaValue&& value)
{
    if (std::holds_alternative<std::monostate>(value))
    {
        return T{};
    }
    if (auto* held = std::get_if<T>(&value))
    {
        return std::move(*held);
    }
    ThrowMismatch(asked, value);
}
}  // namespace JavaValueDetail

template <>
struct JavaResult<void>
{
    static constexpr JavaKind Kind = JavaKind::Void;
    static void From(JavaValue&& /*value*/) noexcept {}
};

/// A result read as the alternative T of `JavaValue`.
template <typename T, JavaKind K>
struct JavaResultOf
{
    static constexpr JavaKind Kind = K;
    static T From(JavaValue&& value) { return JavaValueDetail::Take<T>(Kind, std::move(value)); }
};

template <>
struct JavaResult<bool> : JavaResultOf<bool, JavaKind::Boolean>
{
};
template <>
struct JavaResult<std::int32_t> : JavaResultOf<std::int32_t, JavaKind::Int>
{
};
template <>
struct JavaResult<std::int64_t> : JavaResultOf<std::int64_t, JavaKind::Long>
{
};
template <>
struct JavaResult<float> : JavaResultOf<float, JavaKind::Float>
{
};
template <>
struct JavaResult<std::optional<std::string>> : JavaResultOf<std::optional<std::string>, JavaKind::String>
{
};
template <>
struct JavaResult<std::vector<std::int32_t>> : JavaResultOf<std::vector<std::int32_t>, JavaKind::IntArray>
{
};
template <>
struct JavaResult<std::optional<std::vector<std::uint8_t>>>
    : JavaResultOf<std::optional<std::vector<std::uint8_t>>, JavaKind::ByteArray>
{
};

/// A string result whose null reads as "".
template <>
struct JavaResult<std::string>
{
    static constexpr JavaKind Kind = JavaKind::String;
    static std::string From(JavaValue&& value)
    {
        return JavaResult<std::optional<std::string>>::From(std::move(value)).value_or(std::string());
    }
};

/// The kind of value `value` holds; Java's null counts as void.
[[nodiscard]] JavaKind KindOf(const JavaValue& value) noexcept;

}  // namespace Vyr::Java
