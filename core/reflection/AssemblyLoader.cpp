#include "core/reflection/AssemblyLoader.h"

#include <dlfcn.h>

#include "core/errors/Exception.h"

namespace Vyr
{

const Assembly& LoadAssemblyModule(const std::string& path, ModuleSymbols symbols)
{
    const int scope = symbols == ModuleSymbols::Global ? RTLD_GLOBAL : RTLD_LOCAL;
    // The handle is kept on purpose: nothing of a module may go while the process runs.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE | scope);
    if (handle == nullptr)
    {
        const char* error = dlerror();
        throw InvalidOperationException("cannot load module " + path + ": " +
                                        (error != nullptr ? error : "unknown error"));
    }
    // dlsym hands functions out as data pointers.
    const auto entryPoint = reinterpret_cast<AssemblyEntryPoint>(dlsym(handle, AssemblyEntryPointName));
    return OpenAssembly(entryPoint, path);
}

}  // namespace Vyr
