/*
 * Tests the SDK manager against a fake Java bridge that records calls and plays back scripted
 * results, with the Android road off or on depending on the fixture. Results are scripted with
 * Returns, ReturnsObject, Throws or OnCall, the manager is made by the first world.Sdk(), and the
 * recorded calls and log lines are then compared as text. Making the manager already calls Java
 * and logs a line, so many tests call ForgetCalls or count the lines before the step they check.
 * Error reports are queued and reach Java only in Game::Update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/logging/Log.h"
#include "host/engine/Application.h"
#include "host/engine/GameObject.h"
#include "host/engine/SystemInfo.h"
#include "loader/config/PackageInfo.h"
#include "loader/config/PlayerPrefsHelper.h"
#include "platform/console/ConsoleLogger.h"
#include "platform/sdk/SdkManager.h"
#include "platform/sdk/SdkManagerMono.h"
#include "tests/platform/sdk/SdkWorld.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace Vyr::Client
{
namespace
{

using Java::FakeJavaBridge;
using Java::JavaException;
using Java::JavaValue;

// The class that most commands go to; scripted results and expected call texts both use this name,
// so they have to agree.
constexpr const char* Plat = "com.velmor.game.PlatManager";

// One row of the command table. The same row serves both roads: off Android only the log line is
// expected, on Android the Java call as well.
struct Command
{
    // Names the row in a failure message; it is the C++ method's name, which can differ from the
    // Java one.
    const char* Name;
    std::function<void(SdkManager&)> Run;
    /// The debug line the command logs.
    std::string Line;
    /// The Java call on the Android road (after the new instance the package sender makes).
    std::string JavaCall;
};

// Lists the commands that go to the PlatManager class, with the log line and Java call each must
// produce. A new command of this kind needs a row here to be covered on both roads.
std::vector<Command> PlatManagerCommands()
{
    // Some arguments are logged by length only, while Java still gets the full text: "order-42"
    // becomes <8 characters>. The length counts UTF-16 units, so "photo😀" is 5 + 2 = 7. Booleans
    // are logged as True but reach Java as true.
    return {
        {"Login", [](SdkManager& sdk) { sdk.Login(); }, "向SDk发送Login请求！ para:", "Login()"},
        {"Logout", [](SdkManager& sdk) { sdk.Logout(); }, "向SDk发送Logout请求！ para:", "Logout()"},
        {"Exit", [](SdkManager& sdk) { sdk.Exit(); }, "向SDk发送Exit请求！ para:", "Exit()"},
        {"SetRoleInfo", [](SdkManager& sdk) { sdk.SetRoleInfo(R"({"role":1})"); },
         "向SDk发送SetRoleInfo请求！ para:<10 characters>", R"(SetRoleInfo("{"role":1}"))"},
        {"Pay", [](SdkManager& sdk) { sdk.Pay("order-42"); }, "向SDk发送Pay请求！ para:<8 characters>",
         "Pay(\"order-42\")"},
        {"OpenWebUI", [](SdkManager& sdk) { sdk.OpenWebUI("https://a.example/"); },
         "向SDk发送OpenWebUI请求！ para:https://a.example/", "OpenWebUI(\"https://a.example/\")"},
        {"TrackEvent", [](SdkManager& sdk) { sdk.TrackEvent("level", "{}"); },
         "向SDk发送TrackEvent请求！ para:level para:{}", R"(TrackEvent("level", "{}"))"},
        {"BaseTrackEvent", [](SdkManager& sdk) { sdk.BaseTrackEvent(R"({"a":1})"); },
         R"(向SDk发送SetSuperProperties请求！ para:{"a":1})", R"(SetSuperProperties("{"a":1}"))"},
        {"ShowAwardADs", [](SdkManager& sdk) { sdk.ShowAwardADs(); },
         "向SDk发送ShowAwardADs请求！ para:", "ShowAwardADs()"},
        {"CustomCallBack", [](SdkManager& sdk) { (void)sdk.CustomCallBack("秘密"); },
         "向SDk发送CustomCallBack请求！ para:<2 characters>", "CustomCallBack(\"秘密\")"},
        {"OpenPersonServer", [](SdkManager& sdk) { sdk.OpenPersonServer("x"); },
         "向SDk发送OpenPersonServer请求！ para:x", "OpenPersonServer(\"x\")"},
        {"Share", [](SdkManager& sdk) { sdk.Share("photo😀"); }, "向SDk发送Share请求！ para:<7 characters>",
         "Share(\"photo😀\")"},
        {"CheckAuthorizationIsFinish", [](SdkManager& sdk) { (void)sdk.CheckAuthorizationIsFinish(); },
         "向SDk发送AuthorizationIsFinish请求！ para:", "AuthorizationIsFinish()"},
        {"CheckPermissionIsOpen", [](SdkManager& sdk) { (void)sdk.CheckPermissionIsOpen(); },
         "向SDk发送CheckPermissionIsOpen请求！ para:", "CheckPermissionIsOpen()"},
        {"CheckPermissionIsOpenOne", [](SdkManager& sdk) { (void)sdk.CheckPermissionIsOpenOne("camera"); },
         "向SDk发送CheckPermissionIsOpenOne请求！ para:camera", "CheckPermissionIsOpenOne(\"camera\")"},
        {"SetSheHeState", [](SdkManager& sdk) { sdk.SetSheHeState(3, true); },
         "向SDk发送SetSheHeState请求！ para:3 para:True", "SetSheHeState(3, true)"},
        {"GetPlatChannelCode", [](SdkManager& sdk) { sdk.GetPlatChannelCode(); },
         "向SDk发送GetPlatChannelCode请求！ para:", "GetPlatChannelCode()"},
        {"GetOaId", [](SdkManager& sdk) { (void)sdk.GetOaId(); },
         "向SDk发送GetOaId请求！ para:", "GetOaId()"},
        {"GetDeviceId", [](SdkManager& sdk) { (void)sdk.GetDeviceId(); },
         "向SDk发送GetDeviceId请求！ para:", "GetDeviceId()"},
    };
}

// Fixture with the Android road off, where the fake bridge must stay untouched.
class SdkManagerTest : public testing::Test
{
protected:
    Testing::SdkWorld world{false};
};

// Fixture with the Android road on, where commands go to the fake bridge.
class SdkManagerAndroidTest : public testing::Test
{
protected:
    Testing::SdkWorld world{true};
};

TEST_F(SdkManagerTest, MakingItPutsTheAnswerObjectIntoTheSceneOnce)
{
    SdkManager& sdk = world.Sdk();
    // A second request returns the same object, and the single debug line below shows that the
    // setup did not run again.
    EXPECT_EQ(&world.Sdk(), &sdk);
    EXPECT_EQ(world.Lines("Debug"), std::vector<std::string>{"SdkManager初始化完成！"});
    std::vector<Engine::GameObject*> objects = world.driver.Engine().GameObjects();
    ASSERT_EQ(objects.size(), 1U);
    EXPECT_EQ(objects[0]->Name(), "SdkManager");
    // The object has to outlive scene changes, or Java's answers would lose their receiver.
    EXPECT_TRUE(objects[0]->SurvivesSceneLoads());
    EXPECT_EQ(objects[0]->GetComponent<SdkManagerMono>(), SdkManagerMono::Instance());
    // Off Android nothing asks Java, not even for the activity.
    EXPECT_TRUE(world.java->Calls().empty());
}

TEST_F(SdkManagerTest, ASecondAnswerComponentDestroysItsObjectAtOnce)
{
    (void)world.Sdk();
    SdkManagerMono* first = SdkManagerMono::Instance();
    auto& later = world.driver.Engine().CreateGameObject("SdkManager");
    later.AddComponent<SdkManagerMono>();
    // The later component marks its own object destroyed while it is being added, without waiting
    // for a frame, and leaves the registered instance alone.
    EXPECT_TRUE(later.IsDestroyed());
    EXPECT_EQ(SdkManagerMono::Instance(), first);
    world.driver.StepFrame();
    // After a frame the destroyed object is gone from the engine's list and the first one remains.
    EXPECT_EQ(world.driver.Engine().GameObjects().size(), 1U);
    EXPECT_EQ(SdkManagerMono::Instance(), first);
}

TEST_F(SdkManagerTest, OffAndroidEveryCommandIsLoggedAndDoesNothingElse)
{
    SdkManager& sdk = world.Sdk();
    for (const Command& command : PlatManagerCommands())
    {
        SCOPED_TRACE(command.Name);
        const auto before = world.Lines("Debug").size();
        command.Run(sdk);
        const auto lines = world.Lines("Debug");
        // Exactly one new line per command. The assertion also guards the back() below against
        // reading an older line.
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back(), command.Line);
    }
    EXPECT_TRUE(world.java->Calls().empty());
}

TEST_F(SdkManagerTest, OffAndroidResultsAreTheirTypesDefaults)
{
    SdkManager& sdk = world.Sdk();
    EXPECT_FALSE(sdk.CheckAuthorizationIsFinish());
    EXPECT_FALSE(sdk.CheckPermissionIsOpen());
    EXPECT_FALSE(sdk.CheckPermissionIsOpenOne("camera"));
    // An optional result is nullopt off Android, while the plain string of GetOaId is empty, so a
    // caller can tell "no answer" from an empty one only here.
    EXPECT_EQ(sdk.CustomCallBack("x"), std::nullopt);
    EXPECT_EQ(sdk.GetOaId(), "");
    EXPECT_EQ(sdk.GetFreeDiskSpace(), 0);
    // Senders to the activity log the number of arguments, here 0, instead of their texts.
    EXPECT_EQ(world.Lines("Debug").back(), "向SDk发送GetFreeDiskSpace请求！para:0");
    EXPECT_EQ(sdk.SendMessageToAndroidByPackage<float>(Plat, "GetCPUUsage", true), 0.0F);
    EXPECT_EQ(sdk.SendMessageToAndroidByPackage<std::int32_t>(Plat, "GetProcessMemoryUsage", true), 0);
    // The metrics do not even ask off Android, so they warn about nothing.
    EXPECT_EQ(sdk.GetCPUUsage(), 0.0F);
    EXPECT_EQ(sdk.GetDeviceTemperature(), 0.0F);
    EXPECT_EQ(sdk.GetProcessMemoryUsage(), 0);
    // This metric uses -1 for "not known", unlike the others, which give 0.
    EXPECT_EQ(sdk.GetUsedPssMemory(), -1);
    EXPECT_TRUE(world.Lines("Warning").empty());
    // Neither the clipboard nor the installer reaches the bridge off Android, although both take
    // part in Java setup on it.
    sdk.CopyTextToClipboard("text");
    sdk.MyInstallApkLibrary("/tmp/app.apk");
    EXPECT_TRUE(world.java->Calls().empty());
}

TEST_F(SdkManagerTest, TheGenericSendersLogEveryArgumentByItsText)
{
    SdkManager& sdk = world.Sdk();
    // One argument of each kind: the boolean is logged as False, the float as 1.5 and the Java
    // null as nothing after "para:".
    sdk.SendMessageToAndroidByPackage(Plat, "Custom", true, {"a", 7, false, 1.5F, Java::JavaArg::Null()});
    sdk.SendMessageToAndroid("Activity", false, {"a", "b"});
    const auto lines = world.Lines("Debug");
    // The two senders log one line each, so this is the line before the last. The activity
    // sender's line gives only the count of its two arguments.
    EXPECT_EQ(lines[lines.size() - 2], "向SDk发送Custom请求！ para:a para:7 para:False para:1.5 para:");
    EXPECT_EQ(lines.back(), "向SDk发送Activity请求！para:2");
}

TEST_F(SdkManagerAndroidTest, MakingItReadsThePlayerClassAndTheCurrentActivity)
{
    (void)world.Sdk();
    // Asks for these two kinds of call only; the class has to be found before its static field can
    // be read.
    EXPECT_EQ(world.java->CallTexts(
                  {FakeJavaBridge::CallKind::FindClass, FakeJavaBridge::CallKind::GetStaticField}),
              (std::vector<std::string>{"class com.velmor.engine.EnginePlayer",
                                        "com.velmor.engine.EnginePlayer.currentActivity"}));
}

TEST_F(SdkManagerAndroidTest, EveryCommandCallsItsStaticMethodOnANewPlatManager)
{
    SdkManager& sdk = world.Sdk();
    for (const Command& command : PlatManagerCommands())
    {
        SCOPED_TRACE(command.Name);
        // Drops the calls of the previous row and of making the manager, so each comparison starts
        // from an empty record.
        world.ForgetCalls();
        command.Run(sdk);
        // The method is static, yet a new PlatManager is constructed before each call, and both
        // steps must appear in this order.
        EXPECT_EQ(world.JavaCalls(), (std::vector<std::string>{"new com.velmor.game.PlatManager()",
                                                               std::string(Plat) + "." + command.JavaCall}));
        EXPECT_EQ(world.Lines("Debug").back(), command.Line);
    }
}

TEST_F(SdkManagerAndroidTest, ResultsComeBackAsJavaGaveThem)
{
    world.java->Returns(Plat, "AuthorizationIsFinish", true);
    world.java->Returns(Plat, "CheckPermissionIsOpenOne", true);
    world.java->Returns(Plat, "CustomCallBack", std::string("{\"ok\":1}"));
    world.java->Returns(Plat, "GetOaId", std::string("oaid-1"));
    // Scripted on the activity, not on PlatManager. The value is above 4,294,967,295, so it would
    // be cut off if any step carried it in 32 bits.
    world.java->Returns("android.app.Activity", "GetFreeDiskSpace", std::int64_t{5'000'000'000});
    SdkManager& sdk = world.Sdk();
    EXPECT_TRUE(sdk.CheckAuthorizationIsFinish());
    // Nothing was scripted for this method, so it gives false; its neighbour with the similar name
    // answers true.
    EXPECT_FALSE(sdk.CheckPermissionIsOpen());
    EXPECT_TRUE(sdk.CheckPermissionIsOpenOne("camera"));
    EXPECT_EQ(sdk.CustomCallBack("{}"), "{\"ok\":1}");
    EXPECT_EQ(sdk.GetOaId(), "oaid-1");
    world.ForgetCalls();
    EXPECT_EQ(sdk.GetFreeDiskSpace(), 5'000'000'000);
    // The call goes straight to the activity object the manager holds, with no new object made
    // first.
    EXPECT_EQ(world.JavaCalls(), std::vector<std::string>{world.ActivityText() + ".GetFreeDiskSpace()"});
}

TEST_F(SdkManagerAndroidTest, AJavaExceptionReachesTheCaller)
{
    world.java->Throws(Plat, "Pay", "java.lang.IllegalStateException", "not logged in");
    // Scripted under ClassLookup, the failure comes from finding the class, before any method is
    // called. The sender passes it on like an exception thrown by a method.
    world.java->Throws("com.velmor.game.Missing", std::string(FakeJavaBridge::ClassLookup),
                       "java.lang.NoClassDefFoundError", "com/velmor/game/Missing");
    SdkManager& sdk = world.Sdk();
    EXPECT_THROW(sdk.Pay("order"), JavaException);
    EXPECT_THROW(sdk.SendMessageToAndroidByPackage("com.velmor.game.Missing", "Any", true), JavaException);
}

TEST_F(SdkManagerAndroidTest, TheNotchQueryGoesToTheNotchActivityAndKeepsTheScale)
{
    SdkManager& sdk = world.Sdk();
    // A scale of 0 is refused before Java is asked, since the answer is later divided by it.
    EXPECT_THROW(sdk.GetNotchSize(0), ArgumentOutOfRangeException);
    EXPECT_TRUE(world.JavaCalls().empty());
    sdk.GetNotchSize(2);
    // The scale is stored when the question is sent, so it is there when the answer arrives later.
    EXPECT_EQ(sdk.Notch().notchSizeScale, 2.0F);
    EXPECT_EQ(world.JavaCalls(),
              (std::vector<std::string>{"new com.velmor.game.NotchSizeActivity()",
                                        "com.velmor.game.NotchSizeActivity.getNotchSize()"}));
}

TEST_F(SdkManagerAndroidTest, TheClipboardGetsTheActivityReadAfreshAndTheTextUnlogged)
{
    SdkManager& sdk = world.Sdk();
    world.ForgetCalls();
    sdk.CopyTextToClipboard("secret text");
    const auto calls =
        world.java->CallTexts({FakeJavaBridge::CallKind::GetStaticField, FakeJavaBridge::CallKind::Call});
    ASSERT_EQ(calls.size(), 2U);
    // The record was cleared after the manager was made, so this read belongs to the copy itself:
    // the activity is fetched again instead of using the one read at the start.
    EXPECT_EQ(calls[0], "com.velmor.engine.EnginePlayer.currentActivity");
    // The call text contains the number of the new ClipboardTools object, which the test does not
    // know. So the end is searched for here, and the class name is checked as a prefix below,
    // where rfind from position 0 matches only at the start.
    EXPECT_NE(calls[1].find(".copyTextToClipboard(" + world.ActivityText() + ", \"secret text\")"),
              std::string::npos);
    EXPECT_EQ(calls[1].rfind("com.androidclicp.ClipboardTools#", 0), 0U);
    // The activity is logged by its class name and the text by its length: "secret text" has 11
    // characters.
    EXPECT_EQ(world.Lines("Debug").back(),
              "向SDk发送copyTextToClipboard请求！ para:android.app.Activity para:<11 characters>");

    // Without a current activity nothing is sent.
    world.java->OnCall(std::string(Java::EnginePlayer::ClassName),
                       std::string(Java::EnginePlayer::CurrentActivityField),
                       [](const FakeJavaBridge::RecordedCall& /*call*/) { return JavaValue(); });
    // The field now yields an empty value, which stands for a null activity. Because the clipboard
    // reads the field on every call, the change takes effect on a manager already made.
    world.ForgetCalls();
    sdk.CopyTextToClipboard("more");
    EXPECT_TRUE(world.JavaCalls().empty());
}

TEST_F(SdkManagerAndroidTest, SetPackageAndActivityReadsTheActivityAgain)
{
    SdkManager& sdk = world.Sdk();
    world.ForgetCalls();
    // Both names are passed as "ignored" to show that they do not steer the read: the same player
    // class and field are used as when the manager was made.
    sdk.SetPackageAndActivity("ignored", "ignored");
    EXPECT_EQ(world.java->CallTexts(
                  {FakeJavaBridge::CallKind::FindClass, FakeJavaBridge::CallKind::GetStaticField}),
              (std::vector<std::string>{"class com.velmor.engine.EnginePlayer",
                                        "com.velmor.engine.EnginePlayer.currentActivity"}));
}

TEST_F(SdkManagerAndroidTest, TheInstallerIsSetUpOnceAndItsCallsAreNotLogged)
{
    // Made in advance so that its number is known: getInstance is scripted to return this very
    // object, and the expected texts name it.
    const Java::JavaRef installer = world.java->NewFakeObject("com.example.myinstallapk.MainActivity");
    const std::string installerText =
        "com.example.myinstallapk.MainActivity#" + std::to_string(world.java->ObjectOf(installer));
    world.java->ReturnsObject("com.example.myinstallapk.MainActivity", "getInstance",
                              world.java->ObjectOf(installer));
    SdkManager& sdk = world.Sdk();
    // Counted after the manager is made, because making it logs a line of its own.
    const auto debugBefore = world.Lines("Debug").size();
    world.ForgetCalls();
    sdk.MyInstallApkLibrary("/data/a.apk");
    sdk.MyInstallApkLibrary("/data/b.apk");
    // Four calls for two installs: the instance and its context are set up once, then installApk
    // runs twice on the same object.
    EXPECT_EQ(world.JavaCalls(), (std::vector<std::string>{
                                     "com.example.myinstallapk.MainActivity.getInstance()",
                                     installerText + ".InitContext(" + world.ActivityText() + ")",
                                     installerText + ".installApk(\"/data/a.apk\")",
                                     installerText + ".installApk(\"/data/b.apk\")",
                                 }));
    // Unlike the other commands, these leave no debug line, so the package path does not get into
    // the log.
    EXPECT_EQ(world.Lines("Debug").size(), debugBefore);
}

TEST_F(SdkManagerAndroidTest, MetricsAskJavaAndTurnItsExceptionsIntoAWarningAndZero)
{
    world.java->Returns(Plat, "GetCPUUsage", 12.5F);
    world.java->Returns(Plat, "GetProcessMemoryUsage", std::int32_t{300});
    world.java->Throws(Plat, "GetDeviceTemperature", "java.lang.IllegalStateException", "no sensor");
    SdkManager& sdk = world.Sdk();
    // The short metric names and the ones with Android in them ask the same Java methods; the test
    // mixes both on purpose to cover them.
    EXPECT_EQ(sdk.GetCPUUsage(), 12.5F);
    EXPECT_EQ(sdk.GetAndroidProcessMemoryUsage(), 300);
    EXPECT_EQ(sdk.GetDeviceTemperature(), 0.0F);
    EXPECT_EQ(
        world.Lines("Warning"),
        std::vector<std::string>{"获取Android设备温度异常: java.lang.IllegalStateException: no sensor"});

    // Replaces the result scripted above for the same method. With an empty message the warning
    // ends after the class name, without a trailing colon.
    world.java->Throws(Plat, "GetCPUUsage", "java.lang.RuntimeException", "");
    world.java->Throws(Plat, "GetProcessMemoryUsage", "java.lang.RuntimeException", "gone");
    EXPECT_EQ(sdk.GetAndroidCPUUsage(), 0.0F);
    EXPECT_EQ(sdk.GetProcessMemoryUsage(), 0);
    const auto warnings = world.Lines("Warning");
    // The warning from the first half is still in the log, so two new failures make three; the
    // indexes 1 and 2 below pick the new ones.
    ASSERT_EQ(warnings.size(), 3U);
    EXPECT_EQ(warnings[1], "获取Android CPU使用率异常: java.lang.RuntimeException");
    EXPECT_EQ(warnings[2], "获取Android进程内存使用量异常: java.lang.RuntimeException: gone");
}

TEST_F(SdkManagerAndroidTest, MetricsWithoutAnActivityAnswerZeroWithoutAsking)
{
    world.java->OnCall(std::string(Java::EnginePlayer::ClassName),
                       std::string(Java::EnginePlayer::CurrentActivityField),
                       [](const FakeJavaBridge::RecordedCall& /*call*/) { return JavaValue(); });
    // The null activity was scripted before this line because the manager reads the field while it
    // is being made.
    SdkManager& sdk = world.Sdk();
    world.ForgetCalls();
    EXPECT_EQ(sdk.GetCPUUsage(), 0.0F);
    EXPECT_EQ(sdk.GetAndroidDeviceTemperature(), 0.0F);
    EXPECT_EQ(sdk.GetUsedPssMemory(), -1);
    // Calls() holds every kind of call, so an empty list shows that the metrics did not even read
    // the activity field again.
    EXPECT_TRUE(world.java->Calls().empty());
}

// Scripts the chain of Java objects that leads to the process's PSS: activity, application,
// activity manager, memory info array and its one element. It holds references to those objects,
// so it has to live as long as the calls under test.
class PssChain
{
public:
    explicit PssChain(Java::FakeJavaBridge& java) : java(java)
    {
        // The body runs after all members are made, so the object numbers it hands to the fake
        // already exist.
        java.ReturnsObject("android.app.Activity", "getApplication", java.ObjectOf(application));
        java.ReturnsObject("android.app.Application", "getSystemService", java.ObjectOf(manager));
        java.Returns("android.os.Process", "myPid", std::int32_t{4321});
        java.ReturnsObject("android.app.ActivityManager", "getProcessMemoryInfo", java.ObjectOf(infos));
        java.Returns("android.os.Debug$MemoryInfo", "getTotalPss", std::int32_t{123456});
    }

    // Declared first because the initialisers below use it to make their objects.
    Java::FakeJavaBridge& java;
    Java::JavaRef application = java.NewFakeObject("android.app.Application");
    Java::JavaRef manager = java.NewFakeObject("android.app.ActivityManager");
    // Has to come before the array, whose initialiser takes this object's number as its element.
    Java::JavaRef info = java.NewFakeObject("android.os.Debug$MemoryInfo");
    Java::JavaRef infos = java.NewFakeArray("android.os.Debug$MemoryInfo", {java.ObjectOf(info)});
};

TEST_F(SdkManagerAndroidTest, ThePssComesThroughTheActivityManagerAndEveryObjectIsReleased)
{
    const PssChain chain(*world.java);
    SdkManager& sdk = world.Sdk();
    // Taken when the chain and the manager already hold their references, so a difference
    // afterwards can only come from the query.
    const std::size_t open = world.java->OpenReferences();
    world.ForgetCalls();
    EXPECT_EQ(sdk.GetUsedPssMemory(), 123456);
    EXPECT_EQ(world.java->OpenReferences(), open);
    const auto calls = world.JavaCalls();
    // Stops before the indexes below if a step is absent. The order is fixed by the data: the
    // manager comes from the application, and the process id has to be known before its memory is
    // asked for.
    ASSERT_EQ(calls.size(), 5U);
    EXPECT_EQ(calls[0], world.ActivityText() + ".getApplication()");
    EXPECT_NE(calls[1].find(".getSystemService(\"activity\")"), std::string::npos);
    EXPECT_EQ(calls[2], "android.os.Process.myPid()");
    // The Java method takes an array of process ids, so the single id 4321 is sent as {4321}.
    EXPECT_NE(calls[3].find(".getProcessMemoryInfo({4321})"), std::string::npos);
    EXPECT_EQ(calls[4], "android.os.Debug$MemoryInfo#" + std::to_string(world.java->ObjectOf(chain.info)) +
                            ".getTotalPss()");
}

TEST_F(SdkManagerAndroidTest, AnyFailureOnTheWayToThePssGivesMinusOneAndReleasesWhatItGot)
{
    const PssChain chain(*world.java);
    // Fails the last step, when the query already holds the application, the manager, the array
    // and its element. That is where a forgotten release would show most clearly.
    world.java->Throws("android.os.Debug$MemoryInfo", "getTotalPss", "java.lang.SecurityException", "denied");
    SdkManager& sdk = world.Sdk();
    const std::size_t open = world.java->OpenReferences();
    // The exception does not reach the caller; -1 is the same answer as off Android.
    EXPECT_EQ(sdk.GetUsedPssMemory(), -1);
    EXPECT_EQ(world.java->OpenReferences(), open);
}

TEST_F(SdkManagerAndroidTest, PackageFactsOverwriteOnlyWhatTheSdkGives)
{
    // Covers a field with a value, a field with an empty text and fields left out. The first
    // replaces what the info holds, while AssetBundleUrl keeps its value next to the empty
    // versionInfo.
    world.java->Returns(
        Plat, "RequestPackageInfo",
        std::string(R"({"gamePid2":"pid-9","versionInfo":"","ShenHeCDNUrl":"https://review/"})"));
    PackageInfo info;
    info.GamePid = "pid-1";
    info.AssetBundleUrl = "https://versions/";
    world.Sdk().ResetPackageInfo(info);
    EXPECT_EQ(info.GamePid, "pid-9");
    EXPECT_EQ(info.AssetBundleUrl, "https://versions/");
    EXPECT_EQ(info.ShenHeCDNUrl, "https://review/");
}

TEST_F(SdkManagerTest, OffAndroidThePackageFactsStayAsTheyAre)
{
    PackageInfo info;
    info.GamePid = "pid-1";
    world.Sdk().ResetPackageInfo(info);
    EXPECT_EQ(info.GamePid, "pid-1");
    // The request is still logged off Android; its empty result is what leaves the info as it was.
    EXPECT_EQ(world.Lines("Debug").back(), "向SDk发送RequestPackageInfo请求！ para:");
}

TEST_F(SdkManagerAndroidTest, AnEmptyPackageAnswerChangesNothing)
{
    // An empty text is not valid JSON, so it has to be recognised before parsing; here it neither
    // throws nor clears a field.
    world.java->Returns(Plat, "RequestPackageInfo", std::string());
    PackageInfo info;
    info.GamePid = "pid-1";
    world.Sdk().ResetPackageInfo(info);
    EXPECT_EQ(info.GamePid, "pid-1");
}

using Testing::DeviceWithId;

TEST_F(SdkManagerAndroidTest, ADeviceIdWithEightZerosAnywhereGivesWayToTheEnginesIdentifier)
{
    // Replaces the engine's device information for as long as this object lives, so it has to stay
    // a named local.
    const Engine::SystemInfoOverride engine(DeviceWithId("engine-device-id"));
    struct Case
    {
        const char* Sdk;
        const char* Expected;
    };
    // Zeros are counted wherever they stand, not only in a row: "0000-0000" has 4 + 4 = 8 and is
    // refused, while "0a0b0c0d0e0f0g" has 7 and is kept. An empty id is refused too.
    for (const Case& c : {Case{"abc-123", "abc-123"}, Case{"0000000000000000", "engine-device-id"},
                          Case{"0000-0000", "engine-device-id"}, Case{"0a0b0c0d0e0f0g", "0a0b0c0d0e0f0g"},
                          Case{"", "engine-device-id"}})
    {
        SCOPED_TRACE(c.Sdk);
        world.java->Returns(Plat, "GetDeviceId", std::string(c.Sdk));
        EXPECT_EQ(world.Sdk().GetDeviceId(), c.Expected);
    }
}

TEST_F(SdkManagerTest, OffAndroidTheDeviceIdIsTheEnginesIdentifier)
{
    const Engine::SystemInfoOverride engine(DeviceWithId("engine-device-id"));
    // The SDK's result is empty off Android, so the same fallback applies as for an empty answer
    // from Java.
    EXPECT_EQ(world.Sdk().GetDeviceId(), "engine-device-id");
}

TEST_F(SdkManagerAndroidTest, WithoutAUsableIdARandomOneIsDrawnOnceAndKeptOnDisk)
{
    Testing::TestApplication application;
    PlayerPrefsHelper::Init(1);
    // Twelve zeros, so the engine's identifier fails the zero test like the SDK's and only the
    // random id is left.
    const Engine::SystemInfoOverride engine(DeviceWithId("0000-0000-0000"));
    world.java->Returns(Plat, "GetDeviceId", std::string("0000000000000000"));
    const std::string drawn = world.Sdk().GetDeviceId();
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.find_first_not_of("0123456789"), std::string::npos) << drawn;
    // Equal on the second request, so the id is read back and not drawn again.
    EXPECT_EQ(world.Sdk().GetDeviceId(), drawn);
    // Saved to disk at once: a start after a crash finds the same id.
    application.Restart();
    // Read directly under its key after the restart, which shows that the id was stored without an
    // explicit save by the test.
    EXPECT_EQ(PlayerPrefsHelper::GetString(SdkManager::RandomDeviceIdKey), drawn);
    EXPECT_EQ(world.Sdk().GetDeviceId(), drawn);
}

TEST_F(SdkManagerAndroidTest, TheSavedRandomIdIsReturnedWithoutTheZeroTest)
{
    Testing::TestApplication application;
    PlayerPrefsHelper::Init(1);
    // A 1 followed by eight zeros: the zero test would refuse this id, so getting it back shows
    // that the test is not applied to a saved one. Otherwise a random id with many zeros could
    // change between starts.
    PlayerPrefsHelper::SetString(SdkManager::RandomDeviceIdKey, "100000000");
    // An empty engine identifier is unusable, and no SDK id is scripted yet, so the request falls
    // through to the saved id.
    const Engine::SystemInfoOverride engine(DeviceWithId(""));
    EXPECT_EQ(world.Sdk().GetDeviceId(), "100000000");
    // A usable SDK id is taken without looking at the saved one.
    world.java->Returns(Plat, "GetDeviceId", std::string("sdk-id"));
    EXPECT_EQ(world.Sdk().GetDeviceId(), "sdk-id");
}

TEST_F(SdkManagerTest, OnlyHttpAddressesAreOpened)
{
    Testing::TestApplication application;
    SdkManager& sdk = world.Sdk();
    sdk.OpenUrl("https://store.example/app?id=1");
    // The scheme is matched without regard to case, and the address is passed on exactly as
    // written, still in capitals.
    sdk.OpenUrl("HTTP://help.example/");
    // Covers other schemes, an address without a scheme and an empty text; all throw before
    // anything is opened.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "example.com", ""})
    {
        SCOPED_TRACE(refused);
        EXPECT_THROW(sdk.OpenUrl(refused), ArgumentException);
    }
    EXPECT_EQ(application.Get().OpenedUrls(),
              (std::vector<std::string>{"https://store.example/app?id=1", "HTTP://help.example/"}));
}

// Same world as the Android fixture, for tests about which thread and which frame a Java call
// happens in.
class SdkManagerThreadTest : public testing::Test
{
protected:
    Testing::SdkWorld world{true};
};

TEST_F(SdkManagerThreadTest, LogPostCatchIsSentFromTheMainThreadWhereverItIsAsked)
{
    SdkManager& sdk = world.Sdk();
    world.ForgetCalls();
    std::thread worker([] { SdkManager::LogPostCatch("from a worker"); });
    worker.join();
    // Even on the main thread the report is queued and not sent directly, so it stays behind the
    // worker's earlier one.
    SdkManager::LogPostCatch("from the main thread");
    EXPECT_TRUE(world.JavaCalls().empty()) << "sent before the main thread's drain";
    Game::Update();
    // Filtered to static calls, which leaves the reports themselves, in the order in which they
    // were asked for.
    EXPECT_EQ(world.java->CallTexts({FakeJavaBridge::CallKind::CallStatic}),
              (std::vector<std::string>{std::string(Plat) + ".LogPostCatch(\"from a worker\")",
                                        std::string(Plat) + ".LogPostCatch(\"from the main thread\")"}));
    (void)sdk;
}

TEST_F(SdkManagerThreadTest, ErrorEntriesOfTheConsoleSinkReachTheSdk)
{
    (void)world.Sdk();
    world.ForgetCalls();
    ConsoleLogger sink;
    sink.Error("x");
    sink.Warning("w");
    Game::Update();
    // Only the error arrives; the warning written after it stays out of the SDK.
    EXPECT_EQ(world.java->CallTexts({FakeJavaBridge::CallKind::CallStatic}),
              std::vector<std::string>{std::string(Plat) + ".LogPostCatch(\"x\")"});
}

TEST_F(SdkManagerThreadTest, AFailingReportGoesToTheConsoleOnlySoItCannotReportItself)
{
    world.java->Throws(Plat, "LogPostCatch", "java.lang.IllegalStateException", "sdk down");
    (void)world.Sdk();
    ConsoleLogger sink;
    sink.Error("first");
    Game::Update();
    // The first pass sends the report and fails. If that failure were reported again, this second
    // pass would send it and add another console entry.
    Game::Update();
    const auto entries = world.console.Entries();
    // The error itself and the one note about the failed report; a report that fed itself would
    // make more.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Text, "first");
    EXPECT_EQ(entries[1].Kind, Engine::ConsoleEntryKind::Error);
    EXPECT_NE(entries[1].Text.find("sdk down"), std::string::npos);
}

TEST_F(SdkManagerThreadTest, WithoutTheManagerNothingIsSentAndNothingIsMade)
{
    // Asked before there is a manager, the report is dropped: the pass below sends nothing, and no
    // manager is made for it, which would have read the activity.
    SdkManager::LogPostCatch("early");
    Game::Update();
    EXPECT_TRUE(world.java->Calls().empty());
    (void)world.Sdk();
    SdkManager::DestroyInstance();
    // Clears what making the manager recorded, so that the last check sees only what happens after
    // it was destroyed.
    world.ForgetCalls();
    SdkManager::LogPostCatch("late");
    Game::Update();
    EXPECT_TRUE(world.java->Calls().empty());
}

TEST_F(SdkManagerThreadTest, TheManagerIsNotMadeOffTheMainThread)
{
    bool refused = false;
    std::thread worker(
        [&refused]
        {
            // Caught inside the worker because an exception that leaves a thread's function ends
            // the whole program. The flag needs no lock, since it is read only after join.
            try
            {
                (void)SdkManager::Instance();
            }
            catch (const InvalidOperationException&)
            {
                refused = true;
            }
        });
    worker.join();
    EXPECT_TRUE(refused);
    // The refusal comes before any setup, so no half-made answer object is left in the scene.
    EXPECT_TRUE(world.driver.Engine().GameObjects().empty());
}

}  // namespace
}  // namespace Vyr::Client
