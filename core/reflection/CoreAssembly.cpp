/*
 * Gives other modules the core assembly, since ModuleAssembly binds to the caller's own.
 */
#include "core/reflection/Assembly.h"

VYR_DEFINE_ASSEMBLY("Vyr.Core")

namespace Vyr
{

const Assembly& CoreAssembly()
{
    return ModuleAssembly();
}

}  // namespace Vyr
