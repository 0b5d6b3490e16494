#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/PlayerPrefs.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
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

}  // namespace
}  // namespace Vyr::Client
