#pragma once

#include <exception>
#include <string_view>

#include "host/assets/ILogger.h"

namespace Vyr
{

/// The logger the asset-package system is given: its messages go into the logging front end
/// (`Log`), so they pass the level filter and reach whatever sink is current.
class AssetPackageLog final : public Assets::ILogger
{
public:
    void Log(std::string_view message) override;
    void Warning(std::string_view message) override;
    void Error(std::string_view message) override;
    void Exception(const std::exception_ptr& exception) override;
};

}  // namespace Vyr
