#include "core/Object.h"

#include <typeinfo>

#include "core/Attribute.h"
#include "core/TypeRegistration.h"

namespace Vyr
{

std::string Object::ToString() const
{
    return typeid(*this).name();
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::Object, "Vyr.Object")
{
    type.Abstract();
}

VYR_REGISTER_TYPE(Vyr::Attribute, "Vyr.Attribute") {}
