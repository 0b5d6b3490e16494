/*
 * Gives access to the types of one module and opens modules loaded at run time. Lookups on a
 * linked assembly first have the registry apply what was collected, while a loadable one gets its
 * types through OpenAssembly, which checks the module's export before handing it to the registry.
 */
#include "core/reflection/Assembly.h"

#include <algorithm>

#include "core/errors/Exception.h"
#include "core/reflection/TypeInfo.h"
#include "core/reflection/TypeRegistry.h"

namespace Vyr
{

std::span<const TypeInfo* const> Assembly::GetTypes() const
{
    if (loading_ == Loading::Linked)
    {
        TypeRegistry::Instance().ApplyLinked();
    }
    return types_;
}

const TypeInfo* Assembly::GetType(std::string_view fullName) const
{
    const auto types = GetTypes();
    // Searching backwards is what lets the later of two equal names win.
    const auto found =
        std::find_if(types.rbegin(), types.rend(),
                     [fullName](const TypeInfo* type) { return type->FullName() == fullName; });
    return found == types.rend() ? nullptr : *found;
}

const Assembly& OpenAssembly(AssemblyEntryPoint entryPoint, std::string_view moduleName)
{
    if (entryPoint == nullptr)
    {
        throw InvalidOperationException(std::string(moduleName) + " exports no " + AssemblyEntryPointName);
    }
    const auto exported = entryPoint();
    // The version is checked first: under another ABI the assembly's layout may differ, so its
    // pointer must not be followed.
    if (exported.abiVersion != AssemblyAbiVersion)
    {
        throw InvalidOperationException(std::string(moduleName) + " was built for assembly ABI " +
                                        std::to_string(exported.abiVersion) + ", this runtime has " +
                                        std::to_string(AssemblyAbiVersion));
    }
    if (exported.assembly == nullptr)
    {
        throw InvalidOperationException(std::string(moduleName) + " returned no assembly");
    }
    try
    {
        TypeRegistry::Instance().Apply(*exported.assembly);
    }
    catch (const Exception& e)
    {
        // The new message keeps the original text behind the module's name.
        throw InvalidOperationException(std::string(moduleName) + ": " + e.Message());
    }
    return *exported.assembly;
}

}  // namespace Vyr
