#pragma once

#include "core/reflection/Attribute.h"

namespace Vyr
{

/// The attributes the event system indexes: a registered, non-abstract type carrying a
/// BaseAttribute (or an attribute derived from it) is listed under that attribute's class.
class BaseAttribute : public Attribute
{
};

}  // namespace Vyr
