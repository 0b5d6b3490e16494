#include "platform/records/PackageFacts.h"

#include "loader/config/Package.h"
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
    const Client::Package* package = Client::Package::Instance();
    if (package == nullptr)
    {
        return {};
    }
    PackageFacts facts;
    facts.Registered = true;
    facts.Device = package->Device;
    facts.Oaid = package->Oaid;
    facts.Plat = package->Plat;
    facts.CodeVer = package->CodeVer;
    if (package->Info)
    {
        facts.Info = Configuration::Of(*package->Info);
    }
    return facts;
}

}  // namespace Vyr
