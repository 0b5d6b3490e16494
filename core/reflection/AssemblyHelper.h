#pragma once

#include <initializer_list>
#include <span>

#include "core/reflection/Assembly.h"
#include "core/reflection/TypeMap.h"

namespace Vyr
{

class AssemblyHelper
{
public:
    AssemblyHelper() = delete;

    /// Every type of every given assembly by full name, assemblies in the given order; a full
    /// name met again keeps the later type (a hot-update module may replace a type).
    [[nodiscard]] static TypeMap GetAssemblyTypes(std::span<const Assembly* const> assemblies);
    [[nodiscard]] static TypeMap GetAssemblyTypes(std::initializer_list<const Assembly*> assemblies)
    {
        return GetAssemblyTypes(std::span<const Assembly* const>(assemblies.begin(), assemblies.size()));
    }
};

}  // namespace Vyr
