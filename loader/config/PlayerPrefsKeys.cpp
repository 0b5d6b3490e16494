#include "loader/config/PlayerPrefsKeys.h"

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr
{

PlayerPrefsInfo::~PlayerPrefsInfo() = default;
PlayerPrefsKeys::~PlayerPrefsKeys() = default;

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::PlayerPrefsInfo, "Vyr.PlayerPrefsInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Key, 1);
    type.Field<&Vyr::PlayerPrefsInfo::type>("type", 2);
    VYR_FIELD(Version, 3);
}

VYR_REGISTER_TYPE(Vyr::PlayerPrefsKeys, "Vyr.PlayerPrefsKeys")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Keys, 1);
}
