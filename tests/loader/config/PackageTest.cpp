#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/PlayerPrefs.h"
#include "host/engine/SystemInfo.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/PlayerPrefsHelper.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tests/platform/sdk/SdkWorld.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Client
{
namespace
{

using Engine::PlayerPrefs;
using Engine::SystemLanguage;
using Testing::TestApplication;

std::shared_ptr<PackageInfo> Info(std::string_view json)
{
    return std::make_shared<PackageInfo>(JsonHelper::FromJson<PackageInfo>(json));
}

TEST(PackageTest, AwakeSetsThePlatformAndTheCodeVersionIsFixed)
{
    const Testing::GameReset reset;
    auto& package = Game::AddSingleton<Package>();
    EXPECT_EQ(package.Plat, "Android");
    EXPECT_EQ(package.CodeVer, 245);
    EXPECT_EQ(package.Info, nullptr);
    EXPECT_TRUE(package.Device.empty());
    EXPECT_FALSE(package.IsSheHe);
    EXPECT_EQ(package.PlatChannelCode, 0);
    EXPECT_EQ(Package::Instance(), &package);
}

TEST(PackageTest, TheRemoteVersionAddressFollowsTheReviewState)
{
    Package package;
    EXPECT_EQ(package.RemoteVersionUrl(), "");
    package.Info =
        Info(R"({"AssetBundleUrl":"https://cdn/ver","AssetBundleUrlShenHe":"https://cdn/review"})");
    EXPECT_EQ(package.RemoteVersionUrl(), "https://cdn/ver");
    package.IsSheHe = true;
    EXPECT_EQ(package.RemoteVersionUrl(), "https://cdn/review");
    package.Info->AssetBundleUrlShenHe = "";
    EXPECT_EQ(package.RemoteVersionUrl(), "https://cdn/ver");
    package.Info->AssetBundleUrlShenHe.reset();
    EXPECT_EQ(package.RemoteVersionUrl(), "https://cdn/ver");
    package.Info->AssetBundleUrl.reset();
    EXPECT_EQ(package.RemoteVersionUrl(), "");
}

struct LanguageChoice
{
    const char* Name;
    SystemLanguage Device;
    const char* Config;  // the package configuration's Lan and LanSupport
    std::optional<std::string> Saved;
    std::string SystemLan;
    std::string Chosen;
};

TEST(PackageTest, TheDisplayLanguageIsChosenOnceFromTheDeviceAndTheConfiguration)
{
    static SystemLanguage device = SystemLanguage::English;
    const LanguageChoice choices[] = {
        {"supported device language",
         SystemLanguage::English,
         R"({"LanSupport":["cn","en"]})",
         {},
         "en",
         "en"},
        {"unsupported: the configured one",
         SystemLanguage::Korean,
         R"({"Lan":"en","LanSupport":["cn","en"]})",
         {},
         "ko",
         "en"},
        {"unsupported and none configured",
         SystemLanguage::French,
         R"({"Lan":"","LanSupport":["en"]})",
         {},
         "cn",
         "cn"},
        {"unknown to the launcher",
         SystemLanguage::Thai,
         R"({"Lan":"en","LanSupport":["cn"]})",
         {},
         "cn",
         "cn"},
        {"traditional Chinese",
         SystemLanguage::ChineseTraditional,
         R"({"LanSupport":["cn","tw"]})",
         {},
         "tw",
         "tw"},
        {"simplified Chinese",
         SystemLanguage::ChineseSimplified,
         R"({"Lan":"en","LanSupport":["cn"]})",
         {},
         "cn",
         "cn"},
        {"no support list", SystemLanguage::Vietnamese, R"({"Lan":"ru"})", {}, "vi", "ru"},
        {"Indonesian", SystemLanguage::Indonesian, R"({"Lan":"en","LanSupport":["idn"]})", {}, "idn", "idn"},
        {"Spanish", SystemLanguage::Spanish, R"({"LanSupport":["es"]})", {}, "es", "es"},
        {"Portuguese", SystemLanguage::Portuguese, R"({"Lan":"en"})", {}, "pt", "en"},
        {"Russian", SystemLanguage::Russian, R"({"LanSupport":["ru"]})", {}, "ru", "ru"},
        {"codes compare exactly", SystemLanguage::English, R"({"LanSupport":["EN"]})", {}, "en", "cn"},
        {"a saved language stays", SystemLanguage::English, R"({"LanSupport":["en"]})", "ru", "en", "ru"},
        {"even one not supported", SystemLanguage::English, R"({"LanSupport":["en"]})", "ko", "en", "ko"},
    };
    for (const auto& choice : choices)
    {
        SCOPED_TRACE(choice.Name);
        device = choice.Device;
        TestApplication application([](Engine::ApplicationSettings& settings)
                                    { settings.Language = device; });
        if (choice.Saved)
        {
            PlayerPrefs::SetString("language", *choice.Saved);
        }
        Package package;
        auto info = Info(choice.Config);
        package.InitLan(info);
        EXPECT_EQ(package.Info, info);
        EXPECT_EQ(package.SystemLan, choice.SystemLan);
        EXPECT_EQ(PlayerPrefs::GetString("language"), choice.Chosen);
    }
}

TEST(PackageTest, TheLanguageIsLoggedWithTheEnginesNameAndNothingIsFlushed)
{
    const Testing::GameReset reset;
    const Testing::LogCapture log;
    TestApplication application;
    Package package;
    package.InitLan(Info(R"({"LanSupport":["en"]})"));
    EXPECT_EQ(log.Lines("Info"), std::vector<std::string>{"SystemLan English  en"});
    application.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("language"));
    EXPECT_THROW(package.InitLan(nullptr), ArgumentNullException);
}

// The SDK on the Android road through the recording Java bridge, with the timers InitDevice
// waits on; the engine's own device identifier and the saved random id are empty, so only the
// SDK's answer counts.
class DeviceWorld
{
public:
    DeviceWorld()
    {
        Game::AddSingleton<TimeInfo>();
        Game::AddSingleton<TimerComponent>();
        PlayerPrefsHelper::Init(1);
        PlayerPrefsHelper::SetString(SdkManager::RandomDeviceIdKey, "");
    }

    /// Answers "GetDeviceId" with "" until the `ready`-th question, then with "device-" and the
    /// question's number; "GetOaId" always with "oaid-" and its number.
    void DeviceReadyAt(int ready)
    {
        const std::string plat(SdkManager::PlatManager);
        sdk.java->OnCall(plat, "GetDeviceId",
                         [this, ready](const auto& /*call*/)
                         {
                             ++deviceQuestions;
                             return Java::JavaValue(std::optional<std::string>(
                                 deviceQuestions < ready ? "" : "device-" + std::to_string(deviceQuestions)));
                         });
        sdk.java->OnCall(
            plat, "GetOaId",
            [this](const auto& /*call*/)
            {
                ++oaidQuestions;
                return Java::JavaValue(std::optional<std::string>("oaid-" + std::to_string(oaidQuestions)));
            });
    }

    /// Starts InitDevice, watched.
    std::shared_ptr<Testing::TaskOutcome<void>> Start()
    {
        auto outcome = std::make_shared<Testing::TaskOutcome<void>>();
        Testing::Detail::Observe(package.InitDevice(), outcome);
        return outcome;
    }

    void Step()
    {
        sdk.driver.Advance(std::chrono::milliseconds(Package::DeviceAttemptDelay));
        Game::Update();
    }

    Testing::SdkWorld sdk{true};
    TestApplication application;
    Engine::SystemInfoOverride noEngineId{Engine::DeviceFacts{}};
    Package package;
    int deviceQuestions = 0;
    int oaidQuestions = 0;
};

TEST(PackageDeviceTest, ADeviceIdAvailableAtOnceEndsWithoutWaiting)
{
    DeviceWorld world;
    world.sdk.java->Returns(std::string(SdkManager::PlatManager), "GetDeviceId", std::string("device-a"));
    const auto done = world.Start();
    EXPECT_TRUE(done->Done);
    EXPECT_EQ(done->Fault, nullptr);
    EXPECT_EQ(world.package.Device, "device-a");
    // Whatever the first question for the advertising id gave, even nothing.
    EXPECT_EQ(world.package.Oaid, "");
}

TEST(PackageDeviceTest, EachAttemptAsksForBothIdsUntilTheDeviceIdComes)
{
    DeviceWorld world;
    world.DeviceReadyAt(4);
    const auto done = world.Start();
    for (int step = 1; step <= 2; ++step)
    {
        world.Step();
        EXPECT_FALSE(done->Done) << step;
        EXPECT_EQ(world.package.Device, "");
    }
    world.Step();
    EXPECT_TRUE(done->Done);
    EXPECT_EQ(world.package.Device, "device-4");
    EXPECT_EQ(world.package.Oaid, "oaid-4");
    EXPECT_EQ(world.deviceQuestions, 4);
}

TEST(PackageDeviceTest, WaitingStopsAfterSixtyAttemptsOfAHundredMilliseconds)
{
    DeviceWorld world;
    world.DeviceReadyAt(1000);
    const auto done = world.Start();
    for (int step = 1; step < Package::DeviceAttempts; ++step)
    {
        world.Step();
    }
    EXPECT_FALSE(done->Done);
    world.Step();
    EXPECT_TRUE(done->Done);
    EXPECT_EQ(done->Fault, nullptr);
    EXPECT_EQ(world.package.Device, "");
    EXPECT_EQ(world.deviceQuestions, 1 + Package::DeviceAttempts);
    world.Step();
    EXPECT_EQ(world.deviceQuestions, 1 + Package::DeviceAttempts);
}

TEST(PackageDeviceTest, TheSdksPackageFactsReplaceOnlyTheirThreeFieldsNeverTheSigningKey)
{
    DeviceWorld world;
    auto info =
        Info(R"({"GamePid":"pid","AssetBundleUrl":"https://cdn/ver","ShenHeCDNUrl":"https://cdn/review",
        "CodeSignKey":"11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=","LogUrl":"https://log"})");
    world.sdk.java->Returns(
        std::string(SdkManager::PlatManager), "RequestPackageInfo",
        std::string(
            R"({"gamePid2":"pid-2","versionInfo":"","ShenHeCDNUrl":"https://sdk/review",)"
            R"("CodeSignKey":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=","LogUrl":"https://sdk/log"})"));
    world.sdk.Sdk().ResetPackageInfo(*info);
    EXPECT_EQ(info->GamePid, "pid-2");
    EXPECT_EQ(info->AssetBundleUrl, "https://cdn/ver");
    EXPECT_EQ(info->ShenHeCDNUrl, "https://sdk/review");
    EXPECT_EQ(info->CodeSignKey, "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");
    EXPECT_EQ(info->LogUrl, "https://log");
}

TEST(PackageDeviceTest, InitDeviceNeedsTheTimers)
{
    const Testing::GameReset reset;
    Package package;
    EXPECT_THROW(package.InitDevice().GetResult(), InvalidOperationException);
}

}  // namespace
}  // namespace Vyr::Client
