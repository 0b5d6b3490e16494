/*
 * Merges the types of several assemblies into one map; asking a linked assembly for its types also
 * brings its collected registrations into force.
 */
#include "core/reflection/AssemblyHelper.h"

namespace Vyr
{

TypeMap AssemblyHelper::GetAssemblyTypes(std::span<const Assembly* const> assemblies)
{
    TypeMap types;
    for (const auto* assembly : assemblies)
    {
        if (assembly == nullptr)
        {
            throw ArgumentNullException("assembly");
        }
        for (const auto* type : assembly->GetTypes())
        {
            types.Set(*type);
        }
    }
    return types;
}

}  // namespace Vyr
