#pragma once

#include "runtime/events/BaseAttribute.h"

namespace Vyr
{

/// Marks a configuration table class. A BaseAttribute, so the event system lists the
/// configuration classes of the loaded modules.
class ConfigAttribute : public BaseAttribute
{
};

}  // namespace Vyr
