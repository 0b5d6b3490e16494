#include "loader/config/LanguagePackageConfig.h"

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr::Client
{

LanguagePackageConfig::~LanguagePackageConfig() = default;

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::LanguagePackageConfig, "Vyr.Client.LanguagePackageConfig")
{
    type.Base<Vyr::ProtoObject>();
    type.Field<&Vyr::Client::LanguagePackageConfig::Id>("_id", 1);
    VYR_FIELD(cn, 2);
    VYR_FIELD(cn_tw, 3);
    VYR_FIELD(en, 4);
    VYR_FIELD(ru, 5);
    VYR_FIELD(vi, 6);
}
