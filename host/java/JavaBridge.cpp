#include "host/java/JavaBridge.h"

#include <mutex>
#include <utility>

namespace Vyr::Java
{
namespace
{

std::mutex installedMutex;
std::shared_ptr<IJavaBridge> installed;

}  // namespace

std::shared_ptr<IJavaBridge> JavaBridge::Install(std::shared_ptr<IJavaBridge> bridge) noexcept
{
    const std::lock_guard lock(installedMutex);
    std::swap(installed, bridge);
    return bridge;
}

std::shared_ptr<IJavaBridge> JavaBridge::Installed() noexcept
{
    const std::lock_guard lock(installedMutex);
    return installed;
}

std::shared_ptr<IJavaBridge> JavaBridge::Current()
{
    std::shared_ptr<IJavaBridge> bridge = Installed();
    if (bridge == nullptr)
    {
        throw InvalidOperationException("no Java bridge is installed");
    }
    return bridge;
}

}  // namespace Vyr::Java
