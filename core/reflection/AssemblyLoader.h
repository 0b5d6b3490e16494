#pragma once

#include <cstdint>
#include <string>

#include "core/reflection/Assembly.h"

namespace Vyr
{

/// Whether the symbols of a loaded module serve the modules loaded after it.
enum class ModuleSymbols : std::uint8_t
{
    Local,
    Global,
};

/// Maps the shared library at `path` and opens its assembly (`OpenAssembly`), so its collected
/// registrations come into force all or nothing. A module is never unloaded again, not even by a
/// `dlclose` of someone else's handle: the registry, the event system's retired tables and the
/// object pool keep pointers into its code for the life of the process. Throws
/// InvalidOperationException naming `path` when the library cannot be mapped, exports no entry
/// function, was built for another ABI or holds a failing registration; the registry is then as it
/// was (the mapped library stays, inert). Loading a module again returns its assembly.
[[nodiscard]] const Assembly& LoadAssemblyModule(const std::string& path,
                                                 ModuleSymbols symbols = ModuleSymbols::Local);

}  // namespace Vyr
