#include "core/reflection/Assembly.h"

#include <algorithm>

#include "core/errors/Exception.h"
#include "core/reflection/TypeInfo.h"

namespace Vyr
{

const TypeInfo* Assembly::GetType(std::string_view fullName) const noexcept
{
    const auto found =
        std::find_if(types_.rbegin(), types_.rend(),
                     [fullName](const TypeInfo* type) { return type->FullName() == fullName; });
    return found == types_.rend() ? nullptr : *found;
}

const Assembly& OpenAssembly(AssemblyEntryPoint entryPoint, std::string_view moduleName)
{
    if (entryPoint == nullptr)
    {
        throw InvalidOperationException(std::string(moduleName) + " exports no " + AssemblyEntryPointName);
    }
    const auto exported = entryPoint();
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
    return *exported.assembly;
}

}  // namespace Vyr
