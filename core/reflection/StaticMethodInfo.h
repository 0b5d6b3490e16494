#pragma once

#include <any>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/errors/Exception.h"
#include "core/reflection/TypeName.h"

namespace Vyr
{

/// A static method of a registered type, callable by name. Arguments and result travel as
/// `std::any`: an argument holds exactly the parameter's type without reference and const (an
/// empty one passes null to a pointer parameter); a method without result returns an empty any.
class StaticMethodInfo
{
public:
    using Invoker = std::any (*)(std::span<std::any> arguments);

    StaticMethodInfo(std::string name, std::size_t arity, Invoker invoker)
        : name_(std::move(name)), arity_(arity), invoker_(invoker)
    {
    }

    [[nodiscard]] std::string_view Name() const noexcept { return name_; }
    [[nodiscard]] std::size_t Arity() const noexcept { return arity_; }

    /// Calls the method with exactly Arity() arguments. A wrong count or an argument of the
    /// wrong type throws ArgumentException; what the method throws passes through.
    std::any Invoke(std::span<std::any> arguments) const
    {
        if (arguments.size() != arity_)
        {
            throw ArgumentException("static method " + name_ + " takes " + std::to_string(arity_) +
                                    " arguments, not " + std::to_string(arguments.size()));
        }
        return invoker_(arguments);
    }

private:
    std::string name_;
    std::size_t arity_;
    Invoker invoker_;
};

namespace Detail
{

template <typename Parameter>
decltype(auto) StaticMethodArgument(std::any& argument, std::size_t index)
{
    using Value = std::remove_cvref_t<Parameter>;
    if constexpr (std::is_pointer_v<Value>)
    {
        if (!argument.has_value())
        {
            return Value{nullptr};
        }
    }
    auto* value = std::any_cast<Value>(&argument);
    if (value == nullptr)
    {
        throw ArgumentException("argument " + std::to_string(index) + " is not a " +
                                std::string(QualifiedTypeName<Value>()));
    }
    if constexpr (std::is_pointer_v<Value>)
    {
        return Value{*value};
    }
    else
    {
        return static_cast<Value&>(*value);
    }
}

template <auto Function, typename Result, typename... Parameters>
std::any InvokeStatic(std::span<std::any> arguments)
{
    return [&]<std::size_t... Index>(std::index_sequence<Index...>)->std::any
    {
        if constexpr (std::is_void_v<Result>)
        {
            Function(StaticMethodArgument<Parameters>(arguments[Index], Index)...);
            return {};
        }
        else
        {
            return std::any(Function(StaticMethodArgument<Parameters>(arguments[Index], Index)...));
        }
    }
    (std::index_sequence_for<Parameters...>{});
}

template <auto Function, typename Signature>
struct StaticMethodTraits;

template <auto Function, typename Result, typename... Parameters>
struct StaticMethodTraits<Function, Result (*)(Parameters...)>
{
    static constexpr std::size_t Arity = sizeof...(Parameters);
    static constexpr StaticMethodInfo::Invoker Invoker = &InvokeStatic<Function, Result, Parameters...>;
};

template <auto Function, typename Result, typename... Parameters>
struct StaticMethodTraits<Function, Result (*)(Parameters...) noexcept>
    : StaticMethodTraits<Function, Result (*)(Parameters...)>
{
};

}  // namespace Detail

/// Describes the free or static member function `Function` under `name`.
template <auto Function>
[[nodiscard]] StaticMethodInfo MakeStaticMethod(std::string name)
{
    using Traits = Detail::StaticMethodTraits<Function, decltype(Function)>;
    return {std::move(name), Traits::Arity, Traits::Invoker};
}

}  // namespace Vyr
