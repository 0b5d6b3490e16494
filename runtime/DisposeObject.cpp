#include "runtime/DisposeObject.h"

#include "core/TypeRegistration.h"

VYR_REGISTER_TYPE(Vyr::DisposeObject, "Vyr.DisposeObject")
{
    type.Base<Vyr::Object>();
}
