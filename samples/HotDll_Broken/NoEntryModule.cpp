// A game module without the entry type: it loads, but the entry cannot be found.
#include "core/Object.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr::BrokenNoEntry
{

class Settings : public Object
{
public:
    int Level = 1;
};

}  // namespace Vyr::BrokenNoEntry

VYR_DEFINE_LOADABLE_ASSEMBLY("Vyr.Broken.NoEntry")

VYR_REGISTER_TYPE(Vyr::BrokenNoEntry::Settings, "Vyr.BrokenNoEntry.Settings")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Level, 1);
}
