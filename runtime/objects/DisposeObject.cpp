#include "runtime/objects/DisposeObject.h"

#include "core/reflection/TypeRegistration.h"

VYR_REGISTER_TYPE(Vyr::DisposeObject, "Vyr.DisposeObject")
{
    type.Base<Vyr::Object>();
}
