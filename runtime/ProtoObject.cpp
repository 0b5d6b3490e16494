#include "runtime/ProtoObject.h"

#include "core/SerializeHelper.h"
#include "core/TypeRegistration.h"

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
