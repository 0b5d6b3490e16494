#pragma once

#include <memory>
#include <typeindex>

#include "core/Object.h"

namespace Vyr
{

/// Makes a new default-constructed object of one exact type.
using ObjectFactory = std::unique_ptr<Object> (*)();

/// The process-wide table of factories by exact type. The type registry fills it when a type
/// registers; the object pool reads it to create a type it has no idle object of.
void RegisterObjectFactory(std::type_index type, ObjectFactory factory);

/// The factory of `type`, or null when no factory was registered for it (the program's own
/// modules' collected registrations are applied first, as for any registry lookup).
[[nodiscard]] ObjectFactory FindObjectFactory(std::type_index type);

/// The factory every default-constructible Object type gets.
template <typename T>
[[nodiscard]] std::unique_ptr<Object> MakeObject()
{
    return std::make_unique<T>();
}

}  // namespace Vyr
