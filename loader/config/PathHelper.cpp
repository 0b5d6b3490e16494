#include "loader/config/PathHelper.h"

#include "host/engine/Application.h"

namespace Vyr
{

using Engine::Application;

const std::string& PathHelper::AppResPath()
{
    return Application::StreamingAssetsPath();
}

const std::string& PathHelper::AppResPath4Web()
{
    return Application::StreamingAssetsPath();
}

std::string PathHelper::AppHotfixResPath()
{
    if (Application::IsMobilePlatform())
    {
        return Application::PersistentDataPath() + "/" + Application::ProductName();
    }
    return AppResPath();
}

}  // namespace Vyr
