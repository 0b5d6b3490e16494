// A game module with a registration that fails (a field registered twice) beside sound ones:
// none of its types may come into force.
#include <string>

#include "core/Object.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr::BrokenRegistration
{

class Entry
{
public:
    Entry() = delete;

    static void Init() {}
};

class Hero : public Object
{
public:
    std::string Name;
};

}  // namespace Vyr::BrokenRegistration

VYR_DEFINE_LOADABLE_ASSEMBLY("Vyr.Broken.RegistrationError")

VYR_REGISTER_TYPE(Vyr::BrokenRegistration::Entry, "Vyr.Entry")
{
    type.StaticMethod<&Vyr::BrokenRegistration::Entry::Init>("Init");
}

VYR_REGISTER_TYPE(Vyr::BrokenRegistration::Hero, "Vyr.BrokenRegistration.Hero")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Name, 1);
    VYR_FIELD(Name, 2);
}
