/*
 * Registers the step report under the type name "Vyr.GMLogDesInfo", with `Object` as its base and
 * its twelve fields numbered 1 to 12 in the order the class declares them.
 */
#include "platform/records/GMLogDesInfo.h"

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr
{

GMLogDesInfo::~GMLogDesInfo() = default;

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::GMLogDesInfo, "Vyr.GMLogDesInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(channeGroupId, 1);
    VYR_FIELD(tenantId, 2);
    VYR_FIELD(identifier, 3);
    VYR_FIELD(stepId, 4);
    VYR_FIELD(stepParams, 5);
    VYR_FIELD(stepDescription, 6);
    VYR_FIELD(stepDuration, 7);
    VYR_FIELD(operTime, 8);
    VYR_FIELD(serverId, 9);
    VYR_FIELD(playerId, 10);
    VYR_FIELD(firstReportTime, 11);
    VYR_FIELD(oaid, 12);
}
