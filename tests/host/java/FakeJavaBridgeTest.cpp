#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/java/EnginePlayer.h"
#include "host/java/FakeJavaBridge.h"
#include "host/java/JavaBridge.h"

namespace Vyr::Java
{
namespace
{

using CallKind = FakeJavaBridge::CallKind;

TEST(FakeJavaBridgeTest, RecordsEveryCallWithItsTypedArguments)
{
    FakeJavaBridge java;
    const JavaRef platManager = java.FindClass("com.velmor.game.PlatManager");
    const JavaRef instance = java.NewObject(platManager, {});
    const std::array<std::int32_t, 2> pids{7, 8};
    const JavaRef activity = java.NewFakeObject("android.app.Activity");
    java.CallStatic(platManager, "SetSheHeState", {3, true});
    java.Call(instance, "Pay", {"order", std::int64_t{5}, 1.5F, std::span<const std::int32_t>(pids)});
    java.Call(instance, "copyTextToClipboard",
              {JavaArg::Object(activity, "android.app.Activity"), JavaArg::Null()});

    const std::uint64_t instanceNumber = java.ObjectOf(instance);
    const std::uint64_t activityNumber = java.ObjectOf(activity);
    EXPECT_EQ(java.CallTexts(), (std::vector<std::string>{
                                    "new com.velmor.game.PlatManager()",
                                    "com.velmor.game.PlatManager.SetSheHeState(3, true)",
                                    "com.velmor.game.PlatManager#" + std::to_string(instanceNumber) +
                                        ".Pay(\"order\", 5L, 1.5f, {7, 8})",
                                    "com.velmor.game.PlatManager#" + std::to_string(instanceNumber) +
                                        ".copyTextToClipboard(android.app.Activity#" +
                                        std::to_string(activityNumber) + ", null)",
                                }));
    const auto calls = java.Calls();
    EXPECT_EQ(calls.front().Kind, CallKind::FindClass);
    EXPECT_EQ(calls[2].Result, JavaType::Of(JavaKind::Void));
    EXPECT_EQ(calls[2].Args[0].Value, (FakeJavaBridge::Argument{std::int32_t{3}}.Value));
    EXPECT_EQ(calls[2].Args[1].Value, (FakeJavaBridge::Argument{true}.Value));
}

TEST(FakeJavaBridgeTest, UnscriptedMembersAnswerTheirKindsDefault)
{
    FakeJavaBridge java;
    const JavaRef javaClass = java.FindClass("com.velmor.game.PlatManager");
    EXPECT_FALSE(java.CallStatic<bool>(javaClass, "AuthorizationIsFinish"));
    EXPECT_EQ(java.CallStatic<std::int32_t>(javaClass, "GetProcessMemoryUsage"), 0);
    EXPECT_EQ(java.CallStatic<std::int64_t>(javaClass, "GetFreeDiskSpace"), 0);
    EXPECT_EQ(java.CallStatic<float>(javaClass, "GetCPUUsage"), 0.0F);
    EXPECT_EQ(java.CallStatic<std::optional<std::string>>(javaClass, "GetDeviceId"), std::nullopt);
    EXPECT_EQ(java.CallStatic<std::string>(javaClass, "GetDeviceId"), "");
    EXPECT_EQ(java.CallStatic<std::optional<std::vector<std::uint8_t>>>(javaClass, "ReadAllBytes"),
              std::nullopt);
    EXPECT_TRUE(java.CallStaticObject(javaClass, "getInstance", "java.lang.Object").IsNull());
}

TEST(FakeJavaBridgeTest, ScriptedAnswersAndExceptionsReachTheCaller)
{
    FakeJavaBridge java;
    java.Returns("com.velmor.game.PlatManager", "GetDeviceId", std::string("device-1"));
    java.Returns("com.velmor.game.PlatManager", "CheckPermissionIsOpen", true);
    java.OnCall("com.velmor.game.PlatManager", "CustomCallBack",
                [](const FakeJavaBridge::RecordedCall& call)
                { return JavaValue(std::get<std::string>(call.Args.at(0).Value) + "!"); });
    java.Throws("com.velmor.game.PlatManager", "Pay", "java.lang.IllegalStateException", "not logged in");

    const JavaRef javaClass = java.FindClass("com.velmor.game.PlatManager");
    EXPECT_EQ(java.CallStatic<std::string>(javaClass, "GetDeviceId"), "device-1");
    EXPECT_TRUE(java.CallStatic<bool>(javaClass, "CheckPermissionIsOpen"));
    EXPECT_EQ(java.CallStatic<std::string>(javaClass, "CustomCallBack", {"hi"}), "hi!");
    try
    {
        java.CallStatic(javaClass, "Pay", {"order"});
        FAIL() << "no exception";
    }
    catch (const JavaException& e)
    {
        EXPECT_EQ(e.JavaClass(), "java.lang.IllegalStateException");
        EXPECT_EQ(e.JavaMessage(), "not logged in");
        EXPECT_EQ(e.Message(), "java.lang.IllegalStateException: not logged in");
    }
    // A result of another kind than asked for is an error, not a silent default.
    EXPECT_THROW((void)java.CallStatic<std::int32_t>(javaClass, "GetDeviceId"), InvalidOperationException);
}

TEST(FakeJavaBridgeTest, CountsTheReferencesHandedOutUntilTheyAreReleased)
{
    FakeJavaBridge java;
    const JavaRef activity = java.NewFakeObject("android.app.Activity");
    java.ReturnsObject(std::string(EnginePlayer::ClassName), std::string(EnginePlayer::CurrentActivityField),
                       java.ObjectOf(activity));
    EXPECT_EQ(java.OpenReferences(), 1U);
    {
        const JavaRef first = EnginePlayer::CurrentActivity(java);
        const JavaRef second = EnginePlayer::CurrentActivity(java);
        EXPECT_EQ(java.ObjectOf(first), java.ObjectOf(activity));
        EXPECT_EQ(java.ObjectOf(second), java.ObjectOf(activity));
        EXPECT_EQ(java.OpenReferences(), 3U);
    }
    EXPECT_EQ(java.OpenReferences(), 1U);
    // A released reference is refused instead of silently reaching another object.
    JavaRef moved = java.NewFakeObject("java.lang.Object");
    const JavaHandle stale = moved.Handle();
    moved.Reset();
    EXPECT_THROW((void)java.ObjectOf(stale), InvalidOperationException);
}

TEST(FakeJavaBridgeTest, ArraysOfObjectsGiveTheirElementsAndRefuseIndexesOutside)
{
    FakeJavaBridge java;
    const JavaRef info = java.NewFakeObject("android.os.Debug$MemoryInfo");
    const JavaRef array = java.NewFakeArray("android.os.Debug$MemoryInfo", {java.ObjectOf(info)});
    EXPECT_EQ(java.GetArrayLength(array), 1);
    EXPECT_EQ(java.ObjectOf(java.GetArrayElement(array, 0)), java.ObjectOf(info));
    EXPECT_THROW((void)java.GetArrayElement(array, 1), JavaException);
    EXPECT_EQ(java.CallTexts({CallKind::GetArrayElement}).front(),
              "android.os.Debug$MemoryInfo[]#" + std::to_string(java.ObjectOf(array)) + "[0]");
}

TEST(FakeJavaBridgeTest, ACallOnNullIsAJavaNullPointerException)
{
    FakeJavaBridge java;
    const JavaRef nothing;
    EXPECT_THROW(java.Call(nothing, "getApplication"), JavaException);
}

TEST(JavaBridgeTest, TheInstalledBridgeIsFoundUntilItsScopeEnds)
{
    EXPECT_EQ(JavaBridge::Installed(), nullptr);
    EXPECT_THROW((void)JavaBridge::Current(), InvalidOperationException);
    auto fake = std::make_shared<FakeJavaBridge>();
    {
        const JavaBridgeScope scope(fake);
        EXPECT_EQ(JavaBridge::Current(), fake);
        {
            auto inner = std::make_shared<FakeJavaBridge>();
            const JavaBridgeScope innerScope(inner);
            EXPECT_EQ(JavaBridge::Current(), inner);
        }
        EXPECT_EQ(JavaBridge::Current(), fake);
    }
    EXPECT_EQ(JavaBridge::Installed(), nullptr);
}

TEST(JavaTypeTest, PrintsAsJavaSourceWritesIt)
{
    EXPECT_EQ(JavaType::Of(JavaKind::Int).ToString(), "int");
    EXPECT_EQ(JavaType::Object("android.app.Activity").ToString(), "android.app.Activity");
    EXPECT_EQ(JavaType::Object("[Landroid.os.Debug$MemoryInfo;").ToString(), "android.os.Debug$MemoryInfo[]");
    EXPECT_EQ(JavaArg("x").Type(), JavaType::Of(JavaKind::String));
    EXPECT_EQ(JavaArg::Null("android.app.Activity").Type(), JavaType::Object("android.app.Activity"));
}

}  // namespace
}  // namespace Vyr::Java
