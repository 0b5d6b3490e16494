#include "core/Object.h"

#include <typeinfo>

namespace Vyr
{

std::string Object::ToString() const
{
    return typeid(*this).name();
}

}  // namespace Vyr
