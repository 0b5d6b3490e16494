#include "runtime/objects/DeclarationAttributes.h"

#include "core/reflection/TypeRegistration.h"

using Vyr::Attribute;
using Vyr::BaseAttribute;

VYR_REGISTER_TYPE(Vyr::BaseAttribute, "Vyr.BaseAttribute")
{
    type.Base<Attribute>();
}

VYR_REGISTER_TYPE(Vyr::ChildOfAttribute, "Vyr.ChildOfAttribute")
{
    type.Base<Attribute>();
}

VYR_REGISTER_TYPE(Vyr::ComponentOfAttribute, "Vyr.ComponentOfAttribute")
{
    type.Base<Attribute>();
}

VYR_REGISTER_TYPE(Vyr::EnableAccessEntiyChildAttribute, "Vyr.EnableAccessEntiyChildAttribute")
{
    type.Base<Attribute>();
}

VYR_REGISTER_TYPE(Vyr::EnableClassAttribute, "Vyr.EnableClassAttribute")
{
    type.Base<BaseAttribute>();
}

VYR_REGISTER_TYPE(Vyr::EnableMethodAttribute, "Vyr.EnableMethodAttribute")
{
    type.Base<Attribute>();
}

VYR_REGISTER_TYPE(Vyr::FriendOfAttribute, "Vyr.FriendOfAttribute")
{
    type.Base<Attribute>();
}

VYR_REGISTER_TYPE(Vyr::StaticFieldAttribute, "Vyr.StaticFieldAttribute")
{
    type.Base<Attribute>();
}

VYR_REGISTER_TYPE(Vyr::UniqueIdAttribute, "Vyr.UniqueIdAttribute")
{
    type.Base<Attribute>();
}
