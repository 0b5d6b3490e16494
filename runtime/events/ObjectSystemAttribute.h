#pragma once

#include "runtime/events/BaseAttribute.h"

namespace Vyr
{

/// Marks a system class; the event system makes one instance of it per registration.
class ObjectSystemAttribute : public BaseAttribute
{
};

}  // namespace Vyr
