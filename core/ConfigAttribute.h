#pragma once

namespace Vyr
{

/// Marks a configuration table class. Registered types carry it as metadata.
class ConfigAttribute
{
public:
    ConfigAttribute() = default;
    virtual ~ConfigAttribute() = default;
    ConfigAttribute(const ConfigAttribute&) = default;
    ConfigAttribute& operator=(const ConfigAttribute&) = default;
    ConfigAttribute(ConfigAttribute&&) = default;
    ConfigAttribute& operator=(ConfigAttribute&&) = default;
};

}  // namespace Vyr
