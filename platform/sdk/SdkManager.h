#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/engine/EngineEvent.h"
#include "host/java/IJavaBridge.h"
#include "platform/sdk/NotchSize.h"
#include "platform/sdk/ResponceMessage.h"

namespace Vyr::Client
{

class PackageInfo;

/// The one object through which the runtime talks to the application's Java side, which hosts
/// the platform SDK (login, payment, sharing, tracking, consent, permissions, device facts).
///
/// Outgoing, each command becomes a call of a Java method named like the command, through the
/// installed Java bridge (`Java::JavaBridge`); incoming, the Java side sends its answers as JSON
/// to the scene object "SdkManager" (method "OnOperationResponce"), whose `SdkManagerMono` hands
/// them to `OnGetSDKResponce`. Every command is logged at debug level first. Off Android a command
/// does nothing more and returns its result type's default (false, 0, null).
///
/// Main thread only, except `LogPostCatch`. The manager is made on first use, which must be on
/// the main thread: the entry makes it at start-up. Java exceptions (a missing class or method,
/// wrong argument types) reach the caller as `Java::JavaException`, except in the device-metric
/// queries, which log them and answer 0 (or -1).
class SdkManager
{
public:
    /// The Java class of the platform SDK.
    static constexpr std::string_view PlatManager = "com.velmor.game.PlatManager";
    static constexpr std::string_view NotchSizeActivity = "com.velmor.game.NotchSizeActivity";
    static constexpr std::string_view ClipboardTools = "com.androidclicp.ClipboardTools";
    static constexpr std::string_view InstallApkActivity = "com.example.myinstallapk.MainActivity";
    /// The scene object and method the Java side addresses its answers to.
    static constexpr std::string_view ObjectName = "SdkManager";
    static constexpr std::string_view ResponceMethod = "OnOperationResponce";
    /// The saved preference of the device id drawn where neither the SDK nor the engine has one.
    static constexpr std::string_view RandomDeviceIdKey = "RandomDeviceId";

    /// Whether commands take the Android road (through the Java bridge) or are logged no-ops. A
    /// run-time switch, off by default, so that the player and tests can take the Android road on
    /// any machine with a Java bridge installed. Set it before the manager is made.
    [[nodiscard]] static bool IsAndroid() noexcept;
    static void SetAndroid(bool isAndroid) noexcept;

    /// The manager, made on first use (main thread): it puts the scene object "SdkManager" with
    /// its `SdkManagerMono` into the running engine, on Android reads the player class and the
    /// current activity, and from then on reports the console sink's errors to the SDK.
    [[nodiscard]] static SdkManager& Instance();
    /// Ends the manager (tests, and the end of the process): the error reports stop, the Java
    /// references are released. The next `Instance()` makes a new one. Main thread.
    static void DestroyInstance() noexcept;

    SdkManager(const SdkManager&) = delete;
    SdkManager& operator=(const SdkManager&) = delete;
    SdkManager(SdkManager&&) = delete;
    SdkManager& operator=(SdkManager&&) = delete;
    ~SdkManager();

    // The generic senders. `para` are the Java arguments in order (strings, ints and bools keep
    // their types); the log shows each by its text form ("True"/"False" for bools, "" for null).

    /// On Android: a new instance of the Java class `packageName` (constructor without
    /// arguments), then `methodName` called on it, or as a static method of the class.
    void SendMessageToAndroidByPackage(std::string_view packageName, std::string_view methodName,
                                       bool isStaticMethod, std::initializer_list<Java::JavaArg> para = {});
    /// The same with a result (used with bool, std::int32_t, std::optional<std::string>, float).
    template <Java::JavaResultType T>
    T SendMessageToAndroidByPackage(std::string_view packageName, std::string_view methodName,
                                    bool isStaticMethod, std::initializer_list<Java::JavaArg> para = {})
    {
        return Java::JavaResult<T>::From(SendByPackage(packageName, methodName, isStaticMethod, para,
                                                       Java::JavaType::Of(Java::JavaResult<T>::Kind),
                                                       ArgumentLog::Texts));
    }
    /// A command on the current activity object.
    void SendMessageToAndroid(std::string_view methodName, bool isStaticMethod,
                              std::initializer_list<Java::JavaArg> para = {});
    template <Java::JavaResultType T>
    T SendMessageToAndroid(std::string_view methodName, bool isStaticMethod,
                           std::initializer_list<Java::JavaArg> para = {})
    {
        return Java::JavaResult<T>::From(
            SendToActivity(methodName, isStaticMethod, para, Java::JavaType::Of(Java::JavaResult<T>::Kind)));
    }
    /// On Android: reads the player class and the current activity again. Its arguments are
    /// not used.
    void SetPackageAndActivity(std::string_view package, std::string_view activity);

    // Commands: static methods of PlatManager unless said otherwise.

    void Login();
    void Logout();
    void Exit();
    /// The role's text is not written to the log (its length is).
    void SetRoleInfo(std::string_view argc);
    /// The order's text is not written to the log (its length is).
    void Pay(std::string_view argc);
    /// The error collector of the console sink: sends `argc` to the SDK from the main thread.
    /// Safe from any thread; it never makes the manager, and without one (or without the
    /// main-thread synchronization context) nothing is sent.
    static void LogPostCatch(std::string_view argc);
    void OpenWebUI(std::string_view argc);
    void TrackEvent(std::string_view eventName, std::string_view argc);
    /// "SetSuperProperties".
    void BaseTrackEvent(std::string_view argc);
    void ShowAwardADs();
    /// The SDK's answer, null off Android. The text is not written to the log (its length is).
    std::optional<std::string> CustomCallBack(std::string_view para);
    void OpenPersonServer(std::string_view argc);
    /// The text is not written to the log (its length is).
    void Share(std::string_view argc);
    /// "AuthorizationIsFinish": whether the user's consent step is finished.
    [[nodiscard]] bool CheckAuthorizationIsFinish();
    [[nodiscard]] bool CheckPermissionIsOpen();
    [[nodiscard]] bool CheckPermissionIsOpenOne(std::string_view permission);
    void SetSheHeState(std::int32_t sheheType, bool state);
    /// The code arrives later as the answer "SetPlatChannelCode".
    void GetPlatChannelCode();
    /// Asks "RequestPackageInfo" and copies the non-empty facts of the answer into
    /// `packageInfo`: `gamePid2` into `GamePid`, `versionInfo` into `AssetBundleUrl`,
    /// `ShenHeCDNUrl` into `ShenHeCDNUrl`. Off Android nothing changes.
    void ResetPackageInfo(PackageInfo& packageInfo);
    /// The SDK's device id; when it is empty or holds eight or more "0" characters, the engine's
    /// device identifier; when that fails the same test, the saved "RandomDeviceId" as it is, or,
    /// when none is saved, a new random unsigned 64-bit number in decimal, saved (and written to
    /// disk) through the preferences wrapper, which must be initialised by then.
    [[nodiscard]] std::string GetDeviceId();
    /// The advertising id as the SDK gives it ("" off Android).
    [[nodiscard]] std::string GetOaId();
    /// "GetCPUUsage": 0 without an activity; a Java exception is logged as a warning and gives 0.
    [[nodiscard]] float GetAndroidCPUUsage();
    /// "GetDeviceTemperature", with the same fallbacks.
    [[nodiscard]] float GetAndroidDeviceTemperature();
    /// "GetProcessMemoryUsage", with the same fallbacks.
    [[nodiscard]] std::int32_t GetAndroidProcessMemoryUsage();
    /// Keeps `scale` as the notch scale and asks NotchSizeActivity's "getNotchSize"; the sizes
    /// arrive as the answer "getNotchSize". A scale of 0 (or one that is not finite) is refused
    /// with ArgumentOutOfRangeException.
    void GetNotchSize(float scale);
    /// "GetFreeDiskSpace" of the current activity, as the Java side reports it; 0 off Android.
    [[nodiscard]] std::int64_t GetFreeDiskSpace();
    /// "copyTextToClipboard" on a new ClipboardTools with the current activity (read afresh) and
    /// `text`; nothing without an activity. The text is not written to the log (its length is).
    void CopyTextToClipboard(std::string_view text);

    // Device facts.

    /// `GetAndroidCPUUsage`, 0 on any failure.
    [[nodiscard]] float GetCPUUsage();
    [[nodiscard]] float GetDeviceTemperature();
    [[nodiscard]] std::int32_t GetProcessMemoryUsage();
    /// The process's proportional set size in kilobytes, through the activity's application, its
    /// "activity" service and "getProcessMemoryInfo"; -1 without an activity or on any failure.
    [[nodiscard]] std::int32_t GetUsedPssMemory();
    /// Installs the APK at `path` through the installer of "com.example.myinstallapk", set up on
    /// first use. Not logged. Off Android nothing.
    void MyInstallApkLibrary(std::string_view path);
    /// Opens an http or https address with the engine's open-address function (the system's
    /// browser or the app that handles it); any other address is refused with ArgumentException.
    void OpenUrl(std::string_view url);

    // Answers.

    /// Stores the notch sizes as they are; the properties divide them by the notch scale.
    void OnGetNotchSize(float sizetop, float sizeBottom, float sizeLeft, float sizeRight);
    void OnGetMenuButtonSize(float buttonTop, float buttonBottom, float buttonLeft, float buttonRight,
                             float buttonHeight, float buttonWidth);
    [[nodiscard]] const NotchSize& Notch() const noexcept { return notchSize; }

    /// Every SDK answer, in the order the answers arrive; subscribers run in the order they
    /// subscribed. The manager's own handling (channel code, package facts, notch sizes) is
    /// subscribed first.
    Engine::EngineEvent<const ResponceMessage&> OnGetSDKResponce;

private:
    enum class ArgumentLog : std::uint8_t
    {
        Texts,
        /// Strings logged by their length only: payment, role and share texts, the clipboard.
        Lengths,
    };

    SdkManager();

    Java::JavaValue SendByPackage(std::string_view packageName, std::string_view methodName,
                                  bool isStaticMethod, Java::JavaArgs para, const Java::JavaType& result,
                                  ArgumentLog log);
    Java::JavaValue SendToActivity(std::string_view methodName, bool isStaticMethod, Java::JavaArgs para,
                                   const Java::JavaType& result);
    [[nodiscard]] Java::IJavaBridge& Bridge();
    void ReadActivity();
    template <typename T>
    T QueryMetric(std::string_view methodName, std::string_view warning);
    void SendLogPostCatch(const std::string& text);
    void OnSDKResponce(const ResponceMessage& responcemsg);

    // Android only: the bridge in use, kept so that it outlives the references below.
    std::shared_ptr<Java::IJavaBridge> bridge;
    Java::JavaRef playerClass;
    Java::JavaRef currActivity;
    bool isInitMyInstallApkLibrary = false;
    Java::JavaRef myInstallApkLibrary;
    NotchSize notchSize;
};

}  // namespace Vyr::Client
