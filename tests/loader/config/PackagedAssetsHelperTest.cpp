#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/java/JavaException.h"
#include "loader/config/AssetsBundleHelper.h"
#include "loader/config/PackagedAssetsHelper.h"
#include "tests/platform/sdk/SdkWorld.h"
#include "tests/support/TestApplication.h"

namespace Vyr
{
namespace
{

using Java::FakeJavaBridge;

std::vector<std::byte> Bytes(const std::string& text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

// The Android road: the packaged files are the activity's, through the recording Java bridge.
class PackagedAssetsHelperAndroidTest : public ::testing::Test
{
protected:
    PackagedAssetsHelperAndroidTest()
    {
        world_.java->OnCall(Activity, "ReadAllBytes",
                            [](const FakeJavaBridge::RecordedCall& call)
                            {
                                const auto& path = std::get<std::string>(call.Args.at(0).Value);
                                if (path != "PackageInfo.txt")
                                {
                                    return Java::JavaValue(std::optional<std::vector<std::uint8_t>>());
                                }
                                const std::string text = R"({"AppVer":7})";
                                return Java::JavaValue(std::optional<std::vector<std::uint8_t>>(
                                    std::vector<std::uint8_t>(text.begin(), text.end())));
                            });
    }

    [[nodiscard]] std::string OnActivity(const std::string& call) const
    {
        return world_.ActivityText() + "." + call;
    }
    [[nodiscard]] int Lookups() const
    {
        int lookups = 0;
        for (const auto& text : world_.java->CallTexts({FakeJavaBridge::CallKind::GetStaticField}))
        {
            lookups += text == "com.velmor.engine.EnginePlayer.currentActivity" ? 1 : 0;
        }
        return lookups;
    }

    static constexpr const char* Activity = "android.app.Activity";
    Testing::TestApplication application_;
    Testing::SdkWorld world_{true};
};

TEST_F(PackagedAssetsHelperAndroidTest, FilesAreReadThroughTheActivityEachTime)
{
    EXPECT_EQ(PackagedAssetsHelper::ReadAllBytes("PackageInfo.txt"), Bytes(R"({"AppVer":7})"));
    EXPECT_EQ(PackagedAssetsHelper::ReadAllBytes("PackageInfo.txt"), Bytes(R"({"AppVer":7})"));
    EXPECT_FALSE(PackagedAssetsHelper::ReadAllBytes("Missing.txt").has_value());
    EXPECT_EQ(world_.JavaCalls(), (std::vector<std::string>{OnActivity(R"(ReadAllBytes("PackageInfo.txt"))"),
                                                            OnActivity(R"(ReadAllBytes("PackageInfo.txt"))"),
                                                            OnActivity(R"(ReadAllBytes("Missing.txt"))")}));
    // The player class and its activity are looked up once and kept.
    EXPECT_EQ(Lookups(), 1);
}

TEST_F(PackagedAssetsHelperAndroidTest, TheFirstExistenceAnswerIsKeptWithoutAskingAgain)
{
    world_.java->OnCall(
        Activity, "CheckAssetExist",
        [](const FakeJavaBridge::RecordedCall& call)
        { return Java::JavaValue(std::get<std::string>(call.Args.at(0).Value) == "android-here.txt"); });
    EXPECT_TRUE(PackagedAssetsHelper::FileExists("android-here.txt"));
    EXPECT_FALSE(PackagedAssetsHelper::FileExists("android-absent.txt"));
    world_.java->Returns(std::string(Activity), "CheckAssetExist", true);
    EXPECT_TRUE(PackagedAssetsHelper::FileExists("android-here.txt"));
    EXPECT_FALSE(PackagedAssetsHelper::FileExists("android-absent.txt"));
    EXPECT_EQ(world_.JavaCalls(),
              (std::vector<std::string>{OnActivity(R"(CheckAssetExist("android-here.txt"))"),
                                        OnActivity(R"(CheckAssetExist("android-absent.txt"))")}));
}

TEST_F(PackagedAssetsHelperAndroidTest, TextsComeFromThePackageBeforeTheBuiltInResources)
{
    Testing::WriteTextFile(application_.Settings().ResourcesPath + "/PackageInfo.txt", "built in");
    Testing::WriteTextFile(application_.Settings().ResourcesPath + "/LanguagePackageConfigCategory.json",
                           "{}");
    // On this road the streaming-assets folder is not where packaged files are read from.
    Testing::WriteTextFile(
        application_.Settings().StreamingAssetsPath + "/LanguagePackageConfigCategory.json", "not asked");
    EXPECT_EQ(AssetsBundleHelper::LoadText("PackageInfo.txt"), R"({"AppVer":7})");
    EXPECT_EQ(AssetsBundleHelper::LoadText("LanguagePackageConfigCategory.json"), "{}");
}

TEST_F(PackagedAssetsHelperAndroidTest, PathsOutsideThePackageAreNeverAskedAndJavaFailuresReachTheCaller)
{
    EXPECT_FALSE(PackagedAssetsHelper::ReadAllBytes("../PackageInfo.txt").has_value());
    EXPECT_FALSE(PackagedAssetsHelper::FileExists("/data/secret"));
    EXPECT_TRUE(world_.JavaCalls().empty());

    world_.java->Throws(Activity, "ReadAllBytes", "java.io.IOException", "asset stream closed");
    EXPECT_THROW((void)PackagedAssetsHelper::ReadAllBytes("PackageInfo.txt"), Java::JavaException);
}

}  // namespace
}  // namespace Vyr
