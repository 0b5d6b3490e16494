#include "platform/console/AssetPackageLog.h"

#include "core/logging/Log.h"

namespace Vyr
{

void AssetPackageLog::Log(std::string_view message)
{
    Log::Info(message);
}

void AssetPackageLog::Warning(std::string_view message)
{
    Log::Warning(message);
}

void AssetPackageLog::Error(std::string_view message)
{
    Log::Error(message);
}

void AssetPackageLog::Exception(const std::exception_ptr& exception)
{
    Log::Error(exception);
}

}  // namespace Vyr
