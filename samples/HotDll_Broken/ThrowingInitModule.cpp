// A game module whose entry fails in "Init".
#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistration.h"

namespace Vyr::BrokenThrowingInit
{

class Entry
{
public:
    Entry() = delete;

    // Throws on every call, which is what lets it be declared noreturn. The type still registers
    // like any other, so the failure comes only when Init is called.
    [[noreturn]] static void Init() { throw InvalidOperationException("the broken sample fails in Init"); }
    static void Start() {}
};

}  // namespace Vyr::BrokenThrowingInit

VYR_DEFINE_LOADABLE_ASSEMBLY("Vyr.Broken.ThrowingInit")

VYR_REGISTER_TYPE(Vyr::BrokenThrowingInit::Entry, "Vyr.Entry")
{
    type.StaticMethod<&Vyr::BrokenThrowingInit::Entry::Init>("Init");
    type.StaticMethod<&Vyr::BrokenThrowingInit::Entry::Start>("Start");
}
