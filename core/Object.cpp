/*
 * Turns an object into text through JsonHelper and registers Object, as abstract, and Attribute
 * under their type names.
 */
#include "core/Object.h"

#include "core/reflection/Attribute.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/JsonHelper.h"

namespace Vyr
{

std::string Object::ToString() const
{
    return JsonHelper::ToJson(*this);
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::Object, "Vyr.Object")
{
    type.Abstract();
}

VYR_REGISTER_TYPE(Vyr::Attribute, "Vyr.Attribute") {}
