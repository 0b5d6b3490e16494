#include "runtime/objects/ProtoObject.h"

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/SerializeHelper.h"

namespace Vyr
{

std::unique_ptr<Object> ProtoObject::Clone() const
{
    const auto bytes = SerializeHelper::Serialize(*this);
    return SerializeHelper::Deserialize(TypeOf(*this), bytes, 0, static_cast<int>(bytes.size()));
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::ProtoObject, "Vyr.ProtoObject")
{
    type.Base<Vyr::Object>();
}
