#include <string>
#include <type_traits>

#include "core/errors/Exception.h"
#include "host/java/IJavaBridge.h"
#include "host/java/JavaArg.h"
#include "host/java/JavaRef.h"
#include "host/java/JavaType.h"
#include "host/java/JavaValue.h"

namespace Vyr::Java
{
namespace
{

std::string_view KindName(JavaKind kind) noexcept
{
    switch (kind)
    {
        case JavaKind::Void:
            return "void";
        case JavaKind::Boolean:
            return "boolean";
        case JavaKind::Int:
            return "int";
        case JavaKind::Long:
            return "long";
        case JavaKind::Float:
            return "float";
        case JavaKind::String:
            return "java.lang.String";
        case JavaKind::Object:
            return "java.lang.Object";
        case JavaKind::IntArray:
            return "int[]";
        case JavaKind::ByteArray:
            return "byte[]";
    }
    return "?";
}

/// The kind an alternative of `JavaArg::Value` or `JavaValue` stands for.
template <typename T>
constexpr JavaKind KindOfAlternative() noexcept
{
    if constexpr (std::is_same_v<T, std::monostate>)
    {
        return JavaKind::Void;
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        return JavaKind::Boolean;
    }
    else if constexpr (std::is_same_v<T, std::int32_t>)
    {
        return JavaKind::Int;
    }
    else if constexpr (std::is_same_v<T, std::int64_t>)
    {
        return JavaKind::Long;
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return JavaKind::Float;
    }
    else if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::optional<std::string>>)
    {
        return JavaKind::String;
    }
    else if constexpr (std::is_same_v<T, JavaArg::ObjectArg> || std::is_same_v<T, JavaRef>)
    {
        return JavaKind::Object;
    }
    else if constexpr (std::is_same_v<T, std::span<const std::int32_t>> ||
                       std::is_same_v<T, std::vector<std::int32_t>>)
    {
        return JavaKind::IntArray;
    }
    else
    {
        static_assert(std::is_same_v<T, std::optional<std::vector<std::uint8_t>>>);
        return JavaKind::ByteArray;
    }
}

}  // namespace

std::string JavaType::ToString() const
{
    if (Kind != JavaKind::Object || ClassName.empty())
    {
        return std::string(KindName(Kind));
    }
    // "[Lpkg.Name;" → "pkg.Name[]", one pair of brackets per dimension.
    std::string_view name = ClassName;
    std::string brackets;
    while (!name.empty() && name.front() == '[')
    {
        name.remove_prefix(1);
        brackets += "[]";
    }
    if (!brackets.empty() && name.size() >= 2 && name.front() == 'L' && name.back() == ';')
    {
        name = name.substr(1, name.size() - 2);
    }
    return std::string(name) + brackets;
}

JavaKind JavaArg::Kind() const noexcept
{
    return std::visit([](const auto& held) { return KindOfAlternative<std::decay_t<decltype(held)>>(); },
                      value_);
}

JavaType JavaArg::Type() const
{
    if (const auto* object = std::get_if<ObjectArg>(&value_))
    {
        return JavaType::Object(object->ClassName);
    }
    return JavaType::Of(Kind());
}

JavaKind KindOf(const JavaValue& value) noexcept
{
    return std::visit([](const auto& held) { return KindOfAlternative<std::decay_t<decltype(held)>>(); },
                      value);
}

void JavaValueDetail::ThrowMismatch(JavaKind asked, const JavaValue& value)
{
    throw InvalidOperationException("a Java " + std::string(KindName(KindOf(value))) + " value was read as " +
                                    std::string(KindName(asked)));
}

void JavaRef::Reset() noexcept
{
    if (bridge_ != nullptr && handle_ != JavaHandle::Null)
    {
        bridge_->ReleaseReference(handle_);
    }
    bridge_ = nullptr;
    handle_ = JavaHandle::Null;
}

JavaRef IJavaBridge::TakeObject(JavaValue&& value)
{
    if (std::holds_alternative<std::monostate>(value))
    {
        return {};
    }
    if (auto* object = std::get_if<JavaRef>(&value))
    {
        return std::move(*object);
    }
    JavaValueDetail::ThrowMismatch(JavaKind::Object, value);
}

}  // namespace Vyr::Java
