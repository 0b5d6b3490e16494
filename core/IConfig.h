#pragma once

namespace Vyr
{

/// Marks a row of a configuration table.
class IConfig
{
public:
    IConfig() = default;
    IConfig(const IConfig&) = default;
    IConfig& operator=(const IConfig&) = default;
    IConfig(IConfig&&) = default;
    IConfig& operator=(IConfig&&) = default;
    virtual ~IConfig() = default;
};

}  // namespace Vyr
