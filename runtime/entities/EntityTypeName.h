#pragma once

#include <string>
#include <typeindex>

namespace Vyr
{

/// The simple name of a runtime type ("Unit"), for messages: the registry's name when the type is
/// registered, else the C++ name without namespaces.
[[nodiscard]] std::string SimpleTypeNameOf(std::type_index type);

/// The full name of a runtime type with namespaces ("Vyr.Client.Unit"), for messages.
[[nodiscard]] std::string FullTypeNameOf(std::type_index type);

}  // namespace Vyr
