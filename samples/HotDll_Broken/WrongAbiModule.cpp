// A game module built for another version of the assembly ABI than the runtime's.
#include "core/reflection/TypeRegistration.h"

namespace Vyr::BrokenWrongAbi
{

class Entry
{
public:
    Entry() = delete;

    static void Init() {}
};

}  // namespace Vyr::BrokenWrongAbi

VYR_DEFINE_ASSEMBLY_WITH_LOADING("Vyr.Broken.WrongAbi", ::Vyr::Assembly::Loading::Loadable)

extern "C" [[gnu::visibility("default")]] Vyr::AssemblyExport VyrModuleAssembly() noexcept
{
    return {Vyr::AssemblyAbiVersion + 1, &Vyr::ModuleAssembly()};
}

VYR_REGISTER_TYPE(Vyr::BrokenWrongAbi::Entry, "Vyr.Entry")
{
    type.StaticMethod<&Vyr::BrokenWrongAbi::Entry::Init>("Init");
}
