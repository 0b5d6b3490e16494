#include "loader/LoaderAssembly.h"

VYR_DEFINE_ASSEMBLY("Vyr.Loader")

namespace Vyr
{

const Assembly& LoaderAssembly()
{
    return ModuleAssembly();
}

}  // namespace Vyr
