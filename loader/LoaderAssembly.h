#pragma once

#include "core/reflection/Assembly.h"

namespace Vyr
{

/// The loader module's assembly (the one that holds Init).
[[nodiscard]] const Assembly& LoaderAssembly();

}  // namespace Vyr
