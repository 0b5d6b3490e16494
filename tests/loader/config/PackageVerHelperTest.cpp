#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "loader/config/Package.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/config/RemoteVersion.h"
#include "loader/config/StartResVer.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Testing::ReadTextFile;
using Testing::WriteTextFile;

class PackageVerHelperTest : public ::testing::Test
{
protected:
    void Local(const std::string& text) const { WriteTextFile(PackageVerHelper::LocalResVerPath(), text); }

    Testing::GameReset reset_;
    Testing::LogCapture log_;
    Testing::TestApplication application_;
};

TEST_F(PackageVerHelperTest, TheLocalVersionIsTheDecimalNumberInAppResVer)
{
    EXPECT_EQ(PackageVerHelper::LocalResVerPath(), application_ / "PersistentData/AssetCache/AppResVer");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 0);  // no file yet
    struct Case
    {
        const char* text;
        std::int32_t version;
    };
    const auto cases = std::to_array<Case>({
        {"12", 12},
        {"\xEF\xBB\xBF"
         "15",
         15},
        {" 7\n", 7},
        {"+8", 8},
        {"-3", -3},
        {"abc", 0},
        {"", 0},
        {"1.5", 0},
        {"12abc", 0},
        {"2147483648", 0},
        {"0x10", 0},
    });
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        Local(entry.text);
        EXPECT_EQ(PackageVerHelper::GetLocalResVer(), entry.version);
    }
    EXPECT_TRUE(log_.Lines("Error").empty());
}

TEST_F(PackageVerHelperTest, WritingTheLocalVersionReplacesTheWholeFileAndMakesTheRoot)
{
    ASSERT_FALSE(fs::exists(PackageVerHelper::AssetCacheRoot()));
    PackageVerHelper::SetLocalResVer(42);
    EXPECT_EQ(ReadTextFile(PackageVerHelper::LocalResVerPath()), "42");
    PackageVerHelper::SetLocalResVer(7);
    EXPECT_EQ(ReadTextFile(PackageVerHelper::LocalResVerPath()), "7");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 7);
    // Only the version file is left in the root: the write went through a renamed temporary.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PackageVerHelper::AssetCacheRoot()))
    {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"AppResVer"});

    // A root that cannot be made is the caller's error.
    fs::remove_all(PackageVerHelper::AssetCacheRoot());
    WriteTextFile(PackageVerHelper::AssetCacheRoot(), "a file where the folder should be");
    EXPECT_THROW(PackageVerHelper::SetLocalResVer(8), IOException);
}

TEST_F(PackageVerHelperTest, TheGreatestVersionComesFromPackagedLocalAndRemoteVersions)
{
    EXPECT_THROW((void)PackageVerHelper::GetPacakgeResVer(), NullReferenceException);
    auto& package = Game::AddSingleton<Package>();
    EXPECT_THROW((void)PackageVerHelper::GetMaxResVer(), NullReferenceException);
    package.Info =
        std::make_shared<PackageInfo>(JsonHelper::FromJson<PackageInfo>(R"({"ResVer":5,"ZipResVer":9})"));
    EXPECT_EQ(PackageVerHelper::GetPacakgeResVer(), 5);
    EXPECT_EQ(PackageVerHelper::GetPacakgeZipResVer(), 9);
    EXPECT_EQ(PackageVerHelper::GetPacakgeMaxResVer(), 9);
    EXPECT_EQ(PackageVerHelper::GetLocalMaxResVer(), 9);
    EXPECT_EQ(PackageVerHelper::GetMaxResVer(), 9);  // no remote version singleton

    PackageVerHelper::SetLocalResVer(11);
    EXPECT_EQ(PackageVerHelper::GetLocalMaxResVer(), 11);
    auto& remote = Game::AddSingleton<RemoteVersion>();
    EXPECT_EQ(PackageVerHelper::GetMaxResVer(), 11);  // no description yet
    remote.Info = std::make_shared<RemoteVersionInfo>();
    remote.Info->ResVer = 14;
    EXPECT_EQ(PackageVerHelper::GetMaxResVer(), 14);
    remote.Info->ResVer = 3;
    EXPECT_EQ(PackageVerHelper::GetMaxResVer(), 11);
}

TEST(StartResVerTest, TheImageVersionsReadAndPrintAsTheStartWindowUsesThem)
{
    const auto local = JsonHelper::FromJson<StartResVer>(R"({"StartBg":3,"StartLogo":9007199254740993})");
    EXPECT_EQ(local.ToString(), "StartBg:3,StartLogo:9007199254740993");
    EXPECT_EQ(JsonHelper::FromJson<StartResVer>(JsonHelper::ToJson(local)).StartLogo, 9007199254740993);

    const auto remote = JsonHelper::FromJson<LogoResVer>(
        R"({"StartBgUrl":"bg/start.png","StartLogoUrl":"logo/start.png","StartBg":4,"StartLogo":2})");
    EXPECT_EQ(remote.ToString(), "StartBg:4,StartLogo:2,StartLogoUrl:logo/start.png,StartBgUrl:bg/start.png");
    EXPECT_EQ(LogoResVer().ToString(), "StartBg:0,StartLogo:0,StartLogoUrl:,StartBgUrl:");
}

}  // namespace
}  // namespace Vyr::Client
