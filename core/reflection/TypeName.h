#pragma once

#include <string_view>

namespace Vyr
{

/// The qualified C++ name of T ("Vyr::Logger"), read from the compiler's signature text, so that
/// messages can name a type before (or without) the type registry knowing it.
template <typename T>
[[nodiscard]] constexpr std::string_view QualifiedTypeName() noexcept
{
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr auto begin = signature.find(marker) + marker.size();
    constexpr auto end = signature.find_first_of(";]", begin);
    return signature.substr(begin, end - begin);
}

/// The simple name of T: its qualified name without namespaces or enclosing classes
/// ("Logger" for Vyr::Logger, "List<int>" style names keep their template arguments).
template <typename T>
[[nodiscard]] constexpr std::string_view SimpleTypeName() noexcept
{
    constexpr std::string_view qualified = QualifiedTypeName<T>();
    constexpr auto templateStart = qualified.find('<');
    constexpr std::string_view head = qualified.substr(0, templateStart);
    constexpr auto lastScope = head.rfind("::");
    return lastScope == std::string_view::npos ? qualified : qualified.substr(lastScope + 2);
}

}  // namespace Vyr
