/*
 * Pins the folders that PathHelper derives from the running application and the values of the
 * build-time constants. Each path test creates a TestApplication first, since the expected paths
 * are joined onto that object, and the phone test changes its platform and product name through a
 * settings callback. The constants test needs no application and compares plain values.
 */
#include <gtest/gtest.h>

#include <string>

#include "loader/config/CodeMode.h"
#include "loader/config/Define.h"
#include "loader/config/GlobalConfig.h"
#include "loader/config/PathHelper.h"
#include "tests/support/TestApplication.h"

namespace Vyr
{
namespace
{

using Testing::TestApplication;

TEST(PathHelperTest, OnTheDesktopTheHotUpdateFolderIsThePackagedOne)
{
    const TestApplication application;
    EXPECT_EQ(PathHelper::AppResPath(), application / "StreamingAssets");
    EXPECT_EQ(PathHelper::AppResPath4Web(), PathHelper::AppResPath());
    EXPECT_EQ(PathHelper::AppHotfixResPath(), PathHelper::AppResPath());
}

TEST(PathHelperTest, OnAPhoneTheHotUpdateFolderIsNamedAfterTheProductInPersistentData)
{
    const TestApplication application(
        [](Engine::ApplicationSettings& settings)
        {
            settings.Platform = Engine::RuntimePlatform::Android;
            settings.ProductName = "Velmor";
        });
    // Only the hot-update folder moves on Android; the packaged folder stays the same as on the
    // desktop.
    EXPECT_EQ(PathHelper::AppHotfixResPath(), application / "PersistentData/Velmor");
    EXPECT_EQ(PathHelper::AppResPath(), application / "StreamingAssets");
}

TEST(PathHelperTest, TheBuildConstantsAreADeviceBuilds)
{
    EXPECT_EQ(Define::BuildOutputDir, "./Temp/Bin/Debug");
    EXPECT_TRUE(Define::IsAsync);
    EXPECT_FALSE(Define::IsEditor);
    EXPECT_FALSE(Define::EnableCodes);
    EXPECT_FALSE(Define::EnableView);
    EXPECT_TRUE(Define::EnableAotBuild);
    EXPECT_EQ(Define::AppResVer, "AppResVer");
    EXPECT_EQ(Define::VerResDir, "verres");
    EXPECT_EQ(Define::ResExpandDir, "Delivery");
    EXPECT_EQ(Define::ExpandResVer, "ExpandResVer");
    EXPECT_EQ(Define::ResExpandFileList, "DeliveryFileList");
    EXPECT_EQ(Define::TmpResExpandFileList, "TmpDeliveryFileList");
    // With IsEditor false, these lookups answer null or an empty list instead of throwing.
    EXPECT_EQ(Define::LoadAssetAtPath("Assets/Any.prefab"), nullptr);
    EXPECT_TRUE(Define::GetAssetPathsFromAssetBundle("any").empty());
    EXPECT_TRUE(Define::GetAssetBundleDependencies("any", true).empty());

    // The values combine as bits: Client 1 | Server 2 gives ClientServer 3, so renumbering one
    // would break the combination.
    EXPECT_EQ(static_cast<int>(CodeMode::Client), 1);
    EXPECT_EQ(static_cast<int>(CodeMode::Server), 2);
    EXPECT_EQ(static_cast<int>(CodeMode::ClientServer), 3);
    GlobalConfig config;
    config.CodeMode = CodeMode::ClientServer;
    EXPECT_EQ(EnumHelper::ToString(config.CodeMode), "ClientServer");
}

}  // namespace
}  // namespace Vyr
