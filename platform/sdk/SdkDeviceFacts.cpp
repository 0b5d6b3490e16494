#include <algorithm>
#include <array>
#include <exception>
#include <span>

#include "core/RandomGenerator.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/Application.h"
#include "host/engine/SystemInfo.h"
#include "host/java/EnginePlayer.h"
#include "loader/config/PackageInfo.h"
#include "loader/config/PlayerPrefsHelper.h"
#include "platform/sdk/ReceivePackageInfo.h"
#include "platform/sdk/SdkManager.h"

namespace Vyr::Client
{
namespace
{

/// An id the SDK or the engine reports for a device it cannot tell apart: empty, or one that
/// holds eight or more "0" characters anywhere.
bool IsPlaceholderDeviceId(std::string_view id)
{
    return id.empty() || std::count(id.begin(), id.end(), '0') >= 8;
}

}  // namespace

void SdkManager::ResetPackageInfo(PackageInfo& packageInfo)
{
    const auto text = SendMessageToAndroidByPackage<std::string>(PlatManager, "RequestPackageInfo", true);
    if (text.empty())
    {
        return;
    }
    JsonHelper::FromJson<ReceivePackageInfo>(text).ApplyTo(packageInfo);
}

std::string SdkManager::GetDeviceId()
{
    auto id = SendMessageToAndroidByPackage<std::string>(PlatManager, "GetDeviceId", true);
    if (IsPlaceholderDeviceId(id))
    {
        id = Engine::SystemInfo::DeviceUniqueIdentifier();
    }
    if (!IsPlaceholderDeviceId(id))
    {
        return id;
    }
    if (PlayerPrefsHelper::HasKey(RandomDeviceIdKey))
    {
        return PlayerPrefsHelper::GetString(RandomDeviceIdKey);
    }
    id = std::to_string(RandomGenerator::RandUInt64());
    PlayerPrefsHelper::SetString(RandomDeviceIdKey, id);
    // Written through at once: an id drawn again after a crash would make this device a new one.
    PlayerPrefsHelper::Save();
    return id;
}

template <typename T>
T SdkManager::QueryMetric(std::string_view methodName, std::string_view warning)
{
    if (currActivity.IsNull())
    {
        return T{};
    }
    try
    {
        return SendMessageToAndroidByPackage<T>(PlatManager, methodName, true);
    }
    catch (...)
    {
        Log::Warning(std::string(warning) + ExceptionMessage(std::current_exception()));
        return T{};
    }
}

float SdkManager::GetAndroidCPUUsage()
{
    return QueryMetric<float>("GetCPUUsage", "获取Android CPU使用率异常: ");
}

float SdkManager::GetAndroidDeviceTemperature()
{
    return QueryMetric<float>("GetDeviceTemperature", "获取Android设备温度异常: ");
}

std::int32_t SdkManager::GetAndroidProcessMemoryUsage()
{
    return QueryMetric<std::int32_t>("GetProcessMemoryUsage", "获取Android进程内存使用量异常: ");
}

float SdkManager::GetCPUUsage()
{
    try
    {
        return GetAndroidCPUUsage();
    }
    catch (...)
    {
        return 0;
    }
}

float SdkManager::GetDeviceTemperature()
{
    try
    {
        return GetAndroidDeviceTemperature();
    }
    catch (...)
    {
        return 0;
    }
}

std::int32_t SdkManager::GetProcessMemoryUsage()
{
    try
    {
        return GetAndroidProcessMemoryUsage();
    }
    catch (...)
    {
        return 0;
    }
}

std::int32_t SdkManager::GetUsedPssMemory()
{
    if (currActivity.IsNull())
    {
        return -1;
    }
    try
    {
        Java::IJavaBridge& java = Bridge();
        const Java::JavaRef application =
            java.CallObject(currActivity, "getApplication", "android.app.Application");
        const Java::JavaRef activityManager =
            java.CallObject(application, "getSystemService", "java.lang.Object", {"activity"});
        const Java::JavaRef processClass = java.FindClass("android.os.Process");
        const std::array<std::int32_t, 1> pids{java.CallStatic<std::int32_t>(processClass, "myPid")};
        const Java::JavaRef memoryInfos =
            java.CallObject(activityManager, "getProcessMemoryInfo", "[Landroid.os.Debug$MemoryInfo;",
                            {std::span<const std::int32_t>(pids)});
        const Java::JavaRef memoryInfo = java.GetArrayElement(memoryInfos, 0);
        return java.Call<std::int32_t>(memoryInfo, "getTotalPss");
    }
    catch (...)
    {
        return -1;
    }
}

void SdkManager::MyInstallApkLibrary(std::string_view path)
{
    if (!IsAndroid())
    {
        return;
    }
    Java::IJavaBridge& java = Bridge();
    if (!isInitMyInstallApkLibrary)
    {
        const Java::JavaRef installerClass = java.FindClass(InstallApkActivity);
        myInstallApkLibrary = java.CallStaticObject(installerClass, "getInstance", InstallApkActivity);
        java.Call(myInstallApkLibrary, "InitContext",
                  {Java::JavaArg::Object(currActivity, Java::EnginePlayer::ActivityClass)});
        isInitMyInstallApkLibrary = true;
    }
    java.Call(myInstallApkLibrary, "installApk", {path});
}

void SdkManager::OpenUrl(std::string_view url)
{
    const auto scheme = url.substr(0, url.find(':'));
    const auto lower = [](std::string_view text)
    {
        std::string result(text);
        std::transform(result.begin(), result.end(), result.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return result;
    };
    if (url.find("://") == std::string_view::npos || (lower(scheme) != "http" && lower(scheme) != "https"))
    {
        throw ArgumentException("only http and https addresses are opened");
    }
    Engine::Application::OpenURL(std::string(url));
}

}  // namespace Vyr::Client
