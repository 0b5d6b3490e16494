#pragma once

#include <optional>
#include <string>

#include "core/IConfig.h"
#include "runtime/objects/ProtoObject.h"

namespace Vyr::Client
{

/// One launcher text in each language of the launcher's table. In the file the key is the
/// member "_id", as for every member called Id.
class LanguagePackageConfig : public ProtoObject, public IConfig
{
public:
    LanguagePackageConfig() = default;
    LanguagePackageConfig(const LanguagePackageConfig&) = default;
    LanguagePackageConfig& operator=(const LanguagePackageConfig&) = default;
    LanguagePackageConfig(LanguagePackageConfig&&) = default;
    LanguagePackageConfig& operator=(LanguagePackageConfig&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~LanguagePackageConfig() override;

    /// The text's key.
    std::string Id;
    /// Simplified Chinese.
    std::optional<std::string> cn;
    /// Traditional Chinese.
    std::optional<std::string> cn_tw;
    std::optional<std::string> en;
    std::optional<std::string> ru;
    std::optional<std::string> vi;
};

}  // namespace Vyr::Client
