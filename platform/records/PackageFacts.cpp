#include "platform/records/PackageFacts.h"

#include "loader/config/PackageInfo.h"

namespace Vyr
{

PackageFacts::Configuration PackageFacts::Configuration::Of(const Client::PackageInfo& info)
{
    Configuration configuration;
    configuration.AppVer = info.AppVer;
    configuration.GamePid = info.GamePid;
    configuration.ChanelName = info.ChanelName;
    configuration.ChanelGroupId = info.ChanelGroupId;
    configuration.TenantId = info.TenantId;
    configuration.GMLogUrl = info.GMLogUrl;
    configuration.En_cr_yptRelease = info.En_cr_yptRelease;
    return configuration;
}

PackageFacts PackageFacts::Current()
{
    // The package singleton has not joined this module yet: until it does, there is no package.
    return {};
}

}  // namespace Vyr
