#include "loader/web/UpFileResult.h"

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr
{

UpFileResult::~UpFileResult() = default;

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::UpFileResult, "Vyr.UpFileResult")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(code, 1);
    VYR_FIELD(message, 2);
}
