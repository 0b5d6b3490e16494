#include "loader/config/StartResVer.h"

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"
#include "core/text/Format.h"

namespace Vyr::Client
{

StartResVer::~StartResVer() = default;
LogoResVer::~LogoResVer() = default;

std::string StartResVer::ToString() const
{
    return Format("StartBg:{0},StartLogo:{1}", StartBg, StartLogo);
}

std::string LogoResVer::ToString() const
{
    return Format("StartBg:{0},StartLogo:{1},StartLogoUrl:{2},StartBgUrl:{3}", StartBg, StartLogo,
                  StartLogoUrl.value_or(std::string()), StartBgUrl.value_or(std::string()));
}

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::StartResVer, "Vyr.Client.StartResVer")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(StartBg, 1);
    VYR_FIELD(StartLogo, 2);
}

VYR_REGISTER_TYPE(Vyr::Client::LogoResVer, "Vyr.Client.LogoResVer")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(StartBgUrl, 1);
    VYR_FIELD(StartLogoUrl, 2);
    VYR_FIELD(StartBg, 3);
    VYR_FIELD(StartLogo, 4);
}
