#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "host/java/JavaRef.h"
#include "host/java/JavaType.h"

namespace Vyr::Java
{

/// Several callables as one overload set, for visiting the variants of the bridge.
template <typename... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

/// One argument of a Java call: a boolean, int, long, float, string, object (with the class its
/// parameter declares) or int array. It only views what it is made from, so it lives for the
/// call it is passed to.
class JavaArg
{
public:
    /// An object argument: the handle, which may be null, and the parameter's declared class.
    struct ObjectArg
    {
        JavaHandle Handle = JavaHandle::Null;
        std::string_view ClassName;
    };
    using Value = std::variant<bool, std::int32_t, std::int64_t, float, std::string_view, ObjectArg,
                               std::span<const std::int32_t>>;

    // Implicit on purpose: call sites list their arguments as they are ({"text", 3, true}).
    // NOLINTBEGIN(google-explicit-constructor,hicpp-explicit-conversions)
    JavaArg(bool value) noexcept : value_(value) {}
    JavaArg(std::int32_t value) noexcept : value_(value) {}
    JavaArg(std::int64_t value) noexcept : value_(value) {}
    JavaArg(float value) noexcept : value_(value) {}
    JavaArg(std::string_view value) noexcept : value_(value) {}
    JavaArg(const char* value) noexcept : value_(std::string_view(value)) {}
    JavaArg(const std::string& value) noexcept : value_(std::string_view(value)) {}
    JavaArg(std::span<const std::int32_t> value) noexcept : value_(value) {}
    // NOLINTEND(google-explicit-constructor,hicpp-explicit-conversions)

    /// `object` passed where the method declares a parameter of class `className`.
    [[nodiscard]] static JavaArg Object(const JavaRef& object, std::string_view className) noexcept
    {
        return JavaArg(ObjectArg{object.Handle(), className});
    }
    /// Java's null for a parameter of class `className` (a string by default).
    [[nodiscard]] static JavaArg Null(std::string_view className = "java.lang.String") noexcept
    {
        return JavaArg(ObjectArg{JavaHandle::Null, className});
    }

    [[nodiscard]] const Value& Get() const noexcept { return value_; }
    /// Calls the one of `handlers` that takes the argument's value.
    template <typename... Handlers>
    decltype(auto) Visit(Handlers&&... handlers) const
    {
        return std::visit(Overloaded{std::forward<Handlers>(handlers)...}, value_);
    }
    [[nodiscard]] JavaKind Kind() const noexcept;
    /// The parameter type the argument stands for in a method descriptor.
    [[nodiscard]] JavaType Type() const;
    [[nodiscard]] bool IsNull() const noexcept
    {
        const auto* object = std::get_if<ObjectArg>(&value_);
        return object != nullptr && object->Handle == JavaHandle::Null;
    }

private:
    explicit JavaArg(ObjectArg value) noexcept : value_(value) {}

    Value value_;
};

/// The arguments of one call, in order.
using JavaArgs = std::span<const JavaArg>;

}  // namespace Vyr::Java
