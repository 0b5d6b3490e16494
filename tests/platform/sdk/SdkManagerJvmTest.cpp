#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/java/DesktopStandIns.h"
#include "loader/config/PackageInfo.h"
#include "loader/config/PackagedAssetsHelper.h"
#include "platform/sdk/SdkManager.h"
#include "tests/platform/sdk/SdkJvmWorld.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Client
{
namespace
{

using Java::JavaArg;
using Java::JavaException;

class SdkManagerJvmTest : public testing::Test
{
protected:
    // Must stay the first member: the two references below are bound to parts of it, and members
    // are initialised in the order they are declared.
    Testing::SdkJvmWorld world;
    Java::IJavaBridge& java = *world.bridge;
    Testing::LogCapture& log = world.log;
};

TEST_F(SdkManagerJvmTest, EveryCommandReachesJavaWithItsArguments)
{
    SdkManager& sdk = SdkManager::Instance();
    sdk.Login();
    sdk.Logout();
    sdk.Exit();
    sdk.SetRoleInfo(R"({"role":"角色"})");
    sdk.Pay("order-42");
    sdk.OpenWebUI("https://a.example/");
    sdk.TrackEvent("level", "{}");
    // Arrives in Java under another name, SetSuperProperties, as the expected list shows.
    sdk.BaseTrackEvent("{\"a\":1}");
    sdk.ShowAwardADs();
    (void)sdk.CustomCallBack("para");
    sdk.OpenPersonServer("service");
    sdk.Share("photo");
    (void)sdk.CheckAuthorizationIsFinish();
    (void)sdk.CheckPermissionIsOpen();
    (void)sdk.CheckPermissionIsOpenOne("camera");
    sdk.SetSheHeState(3, true);
    sdk.GetPlatChannelCode();
    PackageInfo info;
    // The manager fills the info from the text that Java's RequestPackageInfo returns, so this
    // command is recorded under that name.
    sdk.ResetPackageInfo(info);
    (void)sdk.GetDeviceId();
    (void)sdk.GetOaId();
    (void)sdk.GetAndroidCPUUsage();
    (void)sdk.GetAndroidDeviceTemperature();
    (void)sdk.GetAndroidProcessMemoryUsage();
    sdk.GetNotchSize(1);
    // Leaves no line in the list: getNotchSize() is followed directly by GetFreeDiskSpace().
    sdk.SetPackageAndActivity("com.velmor.game", "com.velmor.game.GameActivity");
    (void)sdk.GetFreeDiskSpace();
    // The whole record is compared, so a command that is lost, sent twice or sent out of order
    // fails here. Numbers and booleans arrive typed and are printed by Java, as in
    // SetSheHeState(3, true).
    EXPECT_EQ(world.JavaSaw(), (std::vector<std::string>{
                                   "Login()",
                                   "Logout()",
                                   "Exit()",
                                   R"(SetRoleInfo({"role":"角色"}))",
                                   "Pay(order-42)",
                                   "OpenWebUI(https://a.example/)",
                                   "TrackEvent(level, {})",
                                   R"(SetSuperProperties({"a":1}))",
                                   "ShowAwardADs()",
                                   "CustomCallBack(para)",
                                   "OpenPersonServer(service)",
                                   "Share(photo)",
                                   "AuthorizationIsFinish()",
                                   "CheckPermissionIsOpen()",
                                   "CheckPermissionIsOpenOne(camera)",
                                   "SetSheHeState(3, true)",
                                   "GetPlatChannelCode()",
                                   "RequestPackageInfo()",
                                   "GetDeviceId()",
                                   "GetOaId()",
                                   "GetCPUUsage()",
                                   "GetDeviceTemperature()",
                                   "GetProcessMemoryUsage()",
                                   "getNotchSize()",
                                   "GetFreeDiskSpace()",
                               }));
}

TEST_F(SdkManagerJvmTest, ResultsComeBackAsTheDesktopSdkGivesThem)
{
    world.Set("deviceId", "desktop-device-1");
    // Java's gamePid2 is what ends up in PackageInfo::GamePid.
    world.Set("gamePid2", "pid-from-sdk");
    SdkManager& sdk = SdkManager::Instance();
    EXPECT_TRUE(sdk.CheckAuthorizationIsFinish());
    EXPECT_TRUE(sdk.CheckPermissionIsOpen());
    EXPECT_TRUE(sdk.CheckPermissionIsOpenOne("camera"));
    EXPECT_EQ(sdk.CustomCallBack("{\"x\":1}"), "{\"x\":1}");
    EXPECT_EQ(sdk.GetDeviceId(), "desktop-device-1");
    // No setting was stored for this id, and the result is an empty string rather than an
    // exception.
    EXPECT_EQ(sdk.GetOaId(), "");
    EXPECT_GT(sdk.GetFreeDiskSpace(), 0);
    // The metrics are real readings, so only their ranges can be checked. The two CPU checks take
    // a reading each.
    EXPECT_GE(sdk.GetCPUUsage(), 0.0F);
    EXPECT_LE(sdk.GetCPUUsage(), 100.0F);
    EXPECT_GE(sdk.GetDeviceTemperature(), 0.0F);
    EXPECT_GT(sdk.GetProcessMemoryUsage(), 0);
    EXPECT_GT(sdk.GetUsedPssMemory(), 0);
    PackageInfo info;
    info.GamePid = "pid-from-file";
    info.AssetBundleUrl = "https://versions/";
    sdk.ResetPackageInfo(info);
    EXPECT_EQ(info.GamePid, "pid-from-sdk");
    // Java was given no value for this field, so the one already in the info has to survive.
    EXPECT_EQ(info.AssetBundleUrl, "https://versions/");
    // A metric that fails in Java also returns 0 and would pass the checks for >= 0 above. The
    // empty warning list shows that none of them took that way out.
    EXPECT_TRUE(log.Lines("Warning").empty());
}

TEST_F(SdkManagerJvmTest, TheNotchAnswerIsDividedByItsScaleOnce)
{
    // Settings are stored as text, whatever type the answer has later. With scale 2, a top of 80
    // becomes 40 and a left of 12.5 becomes 6.25; dividing twice would give 20 and 3.125.
    world.Set("notchSizeScale", "2");
    world.Set("notchTop", "80");
    world.Set("notchLeft", "12.5");
    SdkManager& sdk = SdkManager::Instance();
    sdk.GetNotchSize(2);
    // The sizes do not come back as the result of the query but as a later answer, so Notch() can
    // be read only after this pass.
    world.DeliverAnswers();
    EXPECT_EQ(sdk.Notch().Top(), 40.0F);
    EXPECT_EQ(sdk.Notch().Left(), 6.25F);
    // An edge without a setting comes out as 0.
    EXPECT_EQ(sdk.Notch().Bottom(), 0.0F);
}

TEST_F(SdkManagerJvmTest, AJavaExceptionSurfacesAsACppOne)
{
    world.Set("fail:Pay", "not logged in");
    world.Set("fail:GetCPUUsage", "no counters");
    SdkManager& sdk = SdkManager::Instance();
    try
    {
        sdk.Pay("order");
        // Reached only if Pay returned normally. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "no exception";
    }
    catch (const JavaException& e)
    {
        EXPECT_EQ(e.JavaClass(), "java.lang.IllegalStateException");
        EXPECT_EQ(e.JavaMessage(), "not logged in");
    }
    // A method that Java does not have is reported with the same exception type as one that threw.
    EXPECT_THROW(sdk.SendMessageToAndroidByPackage(SdkManager::PlatManager, "NoSuchCommand", true),
                 JavaException);
    // Metrics differ from commands: the exception stops inside the manager, which returns 0 and
    // logs a warning with the Java class and message.
    EXPECT_EQ(sdk.GetCPUUsage(), 0.0F);
    EXPECT_EQ(
        log.Lines("Warning"),
        std::vector<std::string>{"获取Android CPU使用率异常: java.lang.IllegalStateException: no counters"});
}

TEST_F(SdkManagerJvmTest, TextsOutsideTheBmpCrossBothWays)
{
    // Each of these symbols is a surrogate pair in Java's UTF-16 and four bytes in UTF-8, while
    // JNI's modified UTF-8 writes it as two three-byte groups. Passing the bytes through
    // unconverted would therefore damage the text.
    const std::string text = "分享 😀 🎮 𝄞";
    SdkManager& sdk = SdkManager::Instance();
    EXPECT_EQ(sdk.CustomCallBack(text), text);
    sdk.CopyTextToClipboard(text);
    // Reads the clipboard value directly over the bridge, past the manager, so it checks what Java
    // really holds.
    EXPECT_EQ(java.CallStatic<std::string>(world.standIn, "get", {"clipboard", ""}), text);
    EXPECT_EQ(world.JavaSaw(),
              (std::vector<std::string>{"CustomCallBack(" + text + ")",
                                        "copyTextToClipboard(com.velmor.game.GameActivity, " + text + ")"}));
    // The texts were logged by their length only.
    for (const std::string& line : log.Lines("Debug"))
    {
        EXPECT_EQ(line.find("😀"), std::string::npos) << line;
    }
}

TEST_F(SdkManagerJvmTest, TheInstallerIsSetUpOnceOnTheCurrentActivity)
{
    SdkManager& sdk = SdkManager::Instance();
    sdk.MyInstallApkLibrary("/data/update-1.apk");
    sdk.MyInstallApkLibrary("/data/update-2.apk");
    // getInstance and InitContext run for the first package only; the second install goes straight
    // to installApk on the installer already set up.
    EXPECT_EQ(world.JavaSaw(),
              (std::vector<std::string>{"getInstance()", "InitContext(com.velmor.game.GameActivity)",
                                        "installApk(/data/update-1.apk)", "installApk(/data/update-2.apk)"}));
}

TEST_F(SdkManagerJvmTest, TheActivityReadsPackagedFilesOnlyInsideItsFolder)
{
    Testing::TestApplication application;
    Testing::WriteTextFile(application.Settings().StreamingAssetsPath + "/PackageInfo.txt",
                           R"({"AppVer":3})");
    Testing::WriteTextFile(application / "secret.txt", "outside");
    Java::DesktopStandIns::UseApplicationFolders(java, application.Settings());
    SdkManager& sdk = SdkManager::Instance();
    EXPECT_TRUE(sdk.SendMessageToAndroid<bool>("CheckAssetExist", false, {"PackageInfo.txt"}));
    EXPECT_FALSE(sdk.SendMessageToAndroid<bool>("CheckAssetExist", false, {"Missing.txt"}));
    // A name that climbs out of the packaged folder is answered as if there were no such file, not
    // with an exception. ReadAllBytes below treats it the same way and gives nullopt.
    EXPECT_FALSE(sdk.SendMessageToAndroid<bool>("CheckAssetExist", false, {"../secret.txt"}));
    const auto bytes = sdk.SendMessageToAndroid<std::optional<std::vector<std::uint8_t>>>(
        "ReadAllBytes", false, {"PackageInfo.txt"});
    // Ends the test here if Java returned null, because the next line dereferences the optional.
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), R"({"AppVer":3})");
    EXPECT_EQ(sdk.SendMessageToAndroid<std::optional<std::vector<std::uint8_t>>>("ReadAllBytes", false,
                                                                                 {"../secret.txt"}),
              std::nullopt);

    // The Android road of the packaged files goes the same way.
    (void)world.JavaSaw();
    // The record was emptied just before, so the list below holds what the helper itself asked:
    // one Java call for each of its two functions.
    EXPECT_TRUE(PackagedAssetsHelper::FileExists("PackageInfo.txt"));
    const auto packaged = PackagedAssetsHelper::ReadAllBytes("PackageInfo.txt");
    ASSERT_TRUE(packaged.has_value());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packaged->data()), packaged->size()),
              R"({"AppVer":3})");
    EXPECT_EQ(world.JavaSaw(), (std::vector<std::string>{"CheckAssetExist(PackageInfo.txt)",
                                                         "ReadAllBytes(PackageInfo.txt)"}));
}

}  // namespace
}  // namespace Vyr::Client
