/*
 * Gathers what the start-up knows of the running device and works out two results from it: the
 * display language and the address of the remote version description. InitLan must run first,
 * since it stores the configuration that RemoteVersionUrl reads. The language it saves in the
 * preferences is the one PackageLan::GetText looks up later. InitDevice depends on neither and
 * needs only the timer component.
 */
#include "loader/config/Package.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/EnumHelper.h"
#include "host/engine/Application.h"
#include "host/engine/PlayerPrefs.h"
#include "loader/config/PackageLan.h"
#include "platform/sdk/SdkManager.h"
#include "runtime/timers/TimerComponent.h"

namespace Vyr::Client
{

namespace
{

using Engine::SystemLanguage;

// A language without a case of its own gives "cn", so SystemLan is never empty after InitLan. Such
// a device also matches a LanSupport that lists "cn", which then wins over a configured Lan of
// "en".
std::string_view LanguageCode(SystemLanguage language)
{
    switch (language)
    {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return "cn";
        case SystemLanguage::ChineseTraditional:
            return "tw";
        case SystemLanguage::English:
            return "en";
        case SystemLanguage::Korean:
            return "ko";
        case SystemLanguage::Russian:
            return "ru";
        case SystemLanguage::Spanish:
            return "es";
        case SystemLanguage::Portuguese:
            return "pt";
        case SystemLanguage::Vietnamese:
            return "vi";
        case SystemLanguage::Indonesian:
            return "idn";
        default:
            return "cn";
    }
}

}  // namespace

void Package::Awake()
{
    Plat = "Android";
}

std::string Package::RemoteVersionUrl() const
{
    if (Info == nullptr)
    {
        return {};
    }
    // An absent and an empty review address count alike: both fall through to the normal address
    // even while the review state is on.
    if (IsSheHe && !Info->AssetBundleUrlShenHe.value_or(std::string()).empty())
    {
        return *Info->AssetBundleUrlShenHe;
    }
    return Info->AssetBundleUrl.value_or(std::string());
}

void Package::InitLan(std::shared_ptr<PackageInfo> info)
{
    if (info == nullptr)
    {
        throw ArgumentNullException("info");
    }
    Info = std::move(info);
    const SystemLanguage language = Engine::Application::Language();
    SystemLan = std::string(LanguageCode(language));
    Log::Info("SystemLan {0}  {1}", std::string(EnumHelper::ToString(language)), SystemLan);

    const std::string& key = PackageLan::PlayerPrefsLanguageKey;
    // SystemLan was already refreshed above, so it follows the device at each start even when this
    // return leaves the saved display language alone.
    if (!Engine::PlayerPrefs::GetString(key).empty())
    {
        return;
    }
    std::string candidate = Info->Lan.value_or(std::string());
    if (candidate.empty())
    {
        candidate = "cn";
    }
    // With Lan "en" and LanSupport {"en", "ru"}, a Russian device saves "ru" and a Korean one
    // keeps "en". The comparison is exact, so the list must use the codes of LanguageCode.
    if (Info->LanSupport &&
        std::find(Info->LanSupport->begin(), Info->LanSupport->end(), SystemLan) != Info->LanSupport->end())
    {
        candidate = SystemLan;
    }
    Engine::PlayerPrefs::SetString(key, std::move(candidate));
}

VyrTask Package::InitDevice()
{
    // Checked before the SDK is asked, so Device and Oaid are untouched when this throws.
    if (TimerComponent::Instance() == nullptr)
    {
        throw InvalidOperationException("InitDevice waits on the timer component, which is not registered");
    }
    // This first request comes on top of the repeated ones: up to 61 requests over at least 60 *
    // 100 = 6000 ms of waiting. An empty Oaid alone starts no repeat.
    Device = SdkManager::Instance().GetDeviceId();
    Oaid = SdkManager::Instance().GetOaId();
    // Each attempt asks for the device id too: waiting could never fill it otherwise.
    for (int attempt = 0; attempt < DeviceAttempts && Device.empty(); ++attempt)
    {
        co_await TimerComponent::Instance()->WaitAsync(DeviceAttemptDelay);
        Device = SdkManager::Instance().GetDeviceId();
        Oaid = SdkManager::Instance().GetOaId();
    }
}

}  // namespace Vyr::Client
