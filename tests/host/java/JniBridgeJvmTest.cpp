#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/java/EnginePlayer.h"
#include "host/java/JniBridge.h"
#include "tests/support/JvmTestSupport.h"

namespace Vyr::Java
{
namespace
{

class JniBridgeTest : public testing::Test
{
protected:
    void SetUp() override { java.CallStatic(standIn, "reset"); }

    [[nodiscard]] std::string TakeCalls() { return java.CallStatic<std::string>(standIn, "takeCalls"); }

    std::shared_ptr<JniBridge> bridge = Testing::Jvm();
    IJavaBridge& java = *bridge;
    JavaRef standIn = java.FindClass("com.velmor.standin.StandIn");
    JavaRef platManager = java.FindClass("com.velmor.game.PlatManager");
};

TEST_F(JniBridgeTest, StaticCallsCarryEachArgumentKindAndResultKind)
{
    java.CallStatic(platManager, "SetSheHeState", {3, true});
    EXPECT_TRUE(java.CallStatic<bool>(platManager, "AuthorizationIsFinish"));
    java.CallStatic(standIn, "set", {"permissionsOpen", "false"});
    EXPECT_FALSE(java.CallStatic<bool>(platManager, "CheckPermissionIsOpenOne", {"camera"}));
    EXPECT_EQ(java.CallStatic<std::string>(platManager, "CustomCallBack", {"echo"}), "echo");
    EXPECT_EQ(TakeCalls(),
              "SetSheHeState(3, true)\nAuthorizationIsFinish()\nCheckPermissionIsOpenOne(camera)\n"
              "CustomCallBack(echo)");

    const JavaRef math = java.FindClass("java.lang.Math");
    EXPECT_EQ(java.CallStatic<std::int64_t>(math, "abs", {std::int64_t{-5'000'000'000}}), 5'000'000'000);
    EXPECT_EQ(java.CallStatic<float>(math, "abs", {-1.5F}), 1.5F);
    EXPECT_EQ(java.CallStatic<std::int32_t>(math, "max", {3, 9}), 9);
    const JavaRef integer = java.FindClass("java.lang.Integer");
    EXPECT_EQ(java.CallStatic<std::string>(integer, "toHexString", {255}), "ff");
}

TEST_F(JniBridgeTest, StringsSurviveTheTripWithCharactersOutsideTheBmp)
{
    const std::string text = "表情😀 \"quoted\" \\ 𝄞 end";
    EXPECT_EQ(java.CallStatic<std::string>(platManager, "CustomCallBack", {text}), text);
    // Java sees one character per UTF-16 unit: the emoji and the clef are two each.
    const JavaRef string = java.FindClass("java.lang.String");
    const JavaRef made = java.NewObject(string, std::array{JavaArg(text)});
    EXPECT_EQ(java.Call<std::int32_t>(made, "length"), 22);
    EXPECT_EQ(java.Call<std::int32_t>(made, "codePointCount", {0, 22}), 20);
    // A null string stays null, and an empty one empty.
    EXPECT_EQ(java.CallStatic<std::optional<std::string>>(platManager, "CustomCallBack", {JavaArg::Null()}),
              std::nullopt);
    EXPECT_EQ(java.CallStatic<std::optional<std::string>>(platManager, "CustomCallBack", {""}), "");
}

TEST_F(JniBridgeTest, AJavaExceptionBecomesACppExceptionWithItsClassAndMessage)
{
    java.CallStatic(standIn, "set", {"fail:Pay", "not logged in"});
    try
    {
        java.CallStatic(platManager, "Pay", {"order"});
        FAIL() << "no exception";
    }
    catch (const JavaException& e)
    {
        EXPECT_EQ(e.JavaClass(), "java.lang.IllegalStateException");
        EXPECT_EQ(e.JavaMessage(), "not logged in");
    }
    struct Case
    {
        const char* Name;
        std::function<void()> Call;
        const char* JavaClass;
    };
    const std::vector<Case> cases{
        {"missing class", [&] { (void)java.FindClass("com.velmor.game.Missing"); },
         "java.lang.NoClassDefFoundError"},
        {"missing method", [&] { java.CallStatic(platManager, "NoSuchCommand"); },
         "java.lang.NoSuchMethodError"},
        {"wrong argument types", [&] { java.CallStatic(platManager, "Pay", {7}); },
         "java.lang.NoSuchMethodError"},
        {"missing field", [&] { (void)java.GetStatic<std::int32_t>(platManager, "nothing"); },
         "java.lang.NoSuchFieldError"},
        {"thrown inside",
         [&] { (void)java.CallStatic<std::int32_t>(java.FindClass("java.lang.Integer"), "parseInt", {"x"}); },
         "java.lang.NumberFormatException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        try
        {
            c.Call();
            ADD_FAILURE() << "no exception";
        }
        catch (const JavaException& e)
        {
            EXPECT_EQ(e.JavaClass(), c.JavaClass);
        }
    }
    // The bridge is usable after every one of them.
    EXPECT_TRUE(java.CallStatic<bool>(platManager, "AuthorizationIsFinish"));
}

TEST_F(JniBridgeTest, ObjectsFieldsArraysAndTheirReferences)
{
    const JavaRef activity = EnginePlayer::CurrentActivity(java);
    ASSERT_FALSE(activity.IsNull());
    const JavaRef activityClass = java.GetObjectClass(activity);
    EXPECT_EQ(java.Call<std::string>(activityClass, "getName"), "com.velmor.game.GameActivity");
    const JavaRef application = java.CallObject(activity, "getApplication", "android.app.Application");
    const JavaRef manager =
        java.CallObject(application, "getSystemService", "java.lang.Object", {"activity"});
    const std::array<std::int32_t, 2> pids{1, 2};
    const JavaRef infos = java.CallObject(manager, "getProcessMemoryInfo", "[Landroid.os.Debug$MemoryInfo;",
                                          {std::span<const std::int32_t>(pids)});
    EXPECT_EQ(java.GetArrayLength(infos), 2);
    EXPECT_FALSE(java.GetArrayElement(infos, 1).IsNull());
    EXPECT_THROW((void)java.GetArrayElement(infos, 2), JavaException);
    EXPECT_TRUE(java.CallObject(application, "getSystemService", "java.lang.Object", {"window"}).IsNull());

    // Int and byte arrays come back as values.
    const JavaRef arrays = java.FindClass("java.util.Arrays");
    const std::array<std::int32_t, 3> values{3, 1, 2};
    EXPECT_EQ(java.CallStatic<std::vector<std::int32_t>>(arrays, "copyOf",
                                                         {std::span<const std::int32_t>(values), 2}),
              (std::vector<std::int32_t>{3, 1}));
    const JavaRef text = java.New("java.lang.String", {"héllo"});
    EXPECT_EQ(java.Call<std::optional<std::vector<std::uint8_t>>>(text, "getBytes", {"UTF-8"}),
              (std::vector<std::uint8_t>{'h', 0xC3, 0xA9, 'l', 'l', 'o'}));
}

TEST_F(JniBridgeTest, MisusedReferencesAreRefusedBeforeJniSeesThem)
{
    const JavaRef text = java.New("java.lang.String", {"x"});
    EXPECT_THROW(java.CallStatic(text, "valueOf", {1}), ArgumentException);
    EXPECT_THROW((void)java.GetStatic<std::int32_t>(text, "MAX_VALUE"), ArgumentException);
    EXPECT_THROW((void)java.NewObject(text, {}), ArgumentException);
    EXPECT_THROW((void)java.GetArrayLength(text), ArgumentException);
    EXPECT_THROW((void)java.GetArrayElement(text, 0), ArgumentException);
    const JavaRef clipboard = java.New("com.androidclicp.ClipboardTools");
    EXPECT_THROW(
        java.Call(clipboard, "copyTextToClipboard", {JavaArg::Object(text, "android.app.Activity"), "t"}),
        ArgumentException);
    const JavaRef nothing;
    EXPECT_THROW(java.CallStatic(nothing, "valueOf"), JavaException);
    EXPECT_THROW(java.Call(nothing, "length"), JavaException);
    EXPECT_EQ(java.GetStatic<std::int32_t>(java.FindClass("java.lang.Integer"), "MAX_VALUE"), 2147483647);
}

}  // namespace
}  // namespace Vyr::Java
