#include "platform/sdk/SdkManager.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <utility>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "host/engine/Console.h"
#include "host/engine/HeadlessEngine.h"
#include "host/java/EnginePlayer.h"
#include "host/java/JavaBridge.h"
#include "host/java/JavaMessages.h"
#include "platform/console/ConsoleLogger.h"
#include "platform/sdk/SdkManagerMono.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"

namespace Vyr::Client
{
namespace
{

std::atomic<bool> android{false};

// Main thread only.
std::unique_ptr<SdkManager> current;

// Where LogPostCatch hands its work, from any thread.
std::mutex logTargetMutex;
std::weak_ptr<ThreadSynchronizationContext> logTarget;

void SetLogTarget(const std::shared_ptr<ThreadSynchronizationContext>& target) noexcept
{
    const std::lock_guard lock(logTargetMutex);
    logTarget = target;
}

std::string Length(std::string_view text)
{
    return "<" + std::to_string(ToUtf16(text).size()) + " characters>";
}

/// The text an argument is logged with.
std::string ArgumentText(const Java::JavaArg& arg, bool lengthOnly)
{
    return arg.Visit(
        [](bool value) { return std::string(value ? "True" : "False"); },
        [](std::int32_t value) { return std::to_string(value); },
        [](std::int64_t value) { return std::to_string(value); },
        [](float value) { return Format("{0}", value); },
        [lengthOnly](std::string_view value) { return lengthOnly ? Length(value) : std::string(value); },
        [](const Java::JavaArg::ObjectArg& value)
        { return value.Handle == Java::JavaHandle::Null ? std::string() : std::string(value.ClassName); },
        [](std::span<const std::int32_t> /*value*/) { return std::string("int[]"); });
}

}  // namespace

bool SdkManager::IsAndroid() noexcept
{
    return android.load(std::memory_order_acquire);
}

void SdkManager::SetAndroid(bool isAndroid) noexcept
{
    android.store(isAndroid, std::memory_order_release);
}

SdkManager& SdkManager::Instance()
{
    if (current == nullptr)
    {
        // Made on the main thread only: it puts an object into the scene and binds the main
        // thread's queue for Java's answers.
        if (!MainThread::IsCurrent())
        {
            throw InvalidOperationException("SdkManager must be made on the main thread");
        }
        current.reset(new SdkManager());  // NOLINT(cppcoreguidelines-owning-memory): private constructor
    }
    return *current;
}

void SdkManager::DestroyInstance() noexcept
{
    current.reset();
}

SdkManager::SdkManager()
{
    notchSize.notchSizeScale = 1;
    if (SdkManagerMono::Instance() == nullptr)
    {
        if (Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current())
        {
            engine->CreateGameObject(std::string(ObjectName)).AddComponent<SdkManagerMono>();
        }
    }
    if (IsAndroid())
    {
        bridge = Java::JavaBridge::Current();
        ReadActivity();
    }
    OnGetSDKResponce.Add([this](const ResponceMessage& message) { OnSDKResponce(message); });
    if (const MainThreadSynchronizationContext* main = MainThreadSynchronizationContext::Instance())
    {
        Java::JavaMessages::SetMainThread(main->Context());
        SetLogTarget(main->Context());
    }
    ConsoleLogger::SetErrorCollector(&SdkManager::LogPostCatch);
    Log::Debug("SdkManager初始化完成！");
}

SdkManager::~SdkManager()
{
    ConsoleLogger::SetErrorCollector(nullptr);
    SetLogTarget(nullptr);
}

Java::IJavaBridge& SdkManager::Bridge()
{
    if (bridge == nullptr)
    {
        bridge = Java::JavaBridge::Current();
    }
    return *bridge;
}

void SdkManager::ReadActivity()
{
    Java::IJavaBridge& java = Bridge();
    playerClass = java.FindClass(Java::EnginePlayer::ClassName);
    currActivity = java.GetStaticObject(playerClass, Java::EnginePlayer::CurrentActivityField,
                                        Java::EnginePlayer::ActivityClass);
}

Java::JavaValue SdkManager::SendByPackage(std::string_view packageName, std::string_view methodName,
                                          bool isStaticMethod, Java::JavaArgs para,
                                          const Java::JavaType& result, ArgumentLog log)
{
    std::string line = "向SDk发送" + std::string(methodName) + "请求！ para:";
    for (std::size_t i = 0; i < para.size(); ++i)
    {
        line += (i == 0 ? "" : " para:") + ArgumentText(para[i], log == ArgumentLog::Lengths);
    }
    Log::Debug(line);
    if (!IsAndroid())
    {
        return {};
    }
    Java::IJavaBridge& java = Bridge();
    const Java::JavaRef javaClass = java.FindClass(packageName);
    const Java::JavaRef instance = java.NewObject(javaClass, {});
    return isStaticMethod ? java.CallStaticMethod(javaClass, methodName, result, para)
                          : java.CallMethod(instance, methodName, result, para);
}

Java::JavaValue SdkManager::SendToActivity(std::string_view methodName, bool isStaticMethod,
                                           Java::JavaArgs para, const Java::JavaType& result)
{
    Log::Debug("向SDk发送" + std::string(methodName) + "请求！para:" + std::to_string(para.size()));
    if (!IsAndroid())
    {
        return {};
    }
    if (currActivity.IsNull())
    {
        throw NullReferenceException("there is no current activity to send \"" + std::string(methodName) +
                                     "\" to");
    }
    Java::IJavaBridge& java = Bridge();
    if (isStaticMethod)
    {
        const Java::JavaRef activityClass = java.GetObjectClass(currActivity);
        return java.CallStaticMethod(activityClass, methodName, result, para);
    }
    return java.CallMethod(currActivity, methodName, result, para);
}

void SdkManager::SendMessageToAndroidByPackage(std::string_view packageName, std::string_view methodName,
                                               bool isStaticMethod, std::initializer_list<Java::JavaArg> para)
{
    (void)SendByPackage(packageName, methodName, isStaticMethod, para,
                        Java::JavaType::Of(Java::JavaKind::Void), ArgumentLog::Texts);
}

void SdkManager::SendMessageToAndroid(std::string_view methodName, bool isStaticMethod,
                                      std::initializer_list<Java::JavaArg> para)
{
    (void)SendToActivity(methodName, isStaticMethod, para, Java::JavaType::Of(Java::JavaKind::Void));
}

void SdkManager::SetPackageAndActivity(std::string_view /*package*/, std::string_view /*activity*/)
{
    if (IsAndroid())
    {
        ReadActivity();
    }
}

void SdkManager::Login()
{
    SendMessageToAndroidByPackage(PlatManager, "Login", true);
}

void SdkManager::Logout()
{
    SendMessageToAndroidByPackage(PlatManager, "Logout", true);
}

void SdkManager::Exit()
{
    SendMessageToAndroidByPackage(PlatManager, "Exit", true);
}

void SdkManager::SetRoleInfo(std::string_view argc)
{
    const Java::JavaArg para[] = {argc};
    (void)SendByPackage(PlatManager, "SetRoleInfo", true, para, Java::JavaType::Of(Java::JavaKind::Void),
                        ArgumentLog::Lengths);
}

void SdkManager::Pay(std::string_view argc)
{
    const Java::JavaArg para[] = {argc};
    (void)SendByPackage(PlatManager, "Pay", true, para, Java::JavaType::Of(Java::JavaKind::Void),
                        ArgumentLog::Lengths);
}

void SdkManager::LogPostCatch(std::string_view argc)
{
    std::shared_ptr<ThreadSynchronizationContext> target;
    {
        const std::lock_guard lock(logTargetMutex);
        target = logTarget.lock();
    }
    if (target == nullptr)
    {
        return;
    }
    target->Post(
        [text = std::string(argc)]
        {
            if (current != nullptr)
            {
                current->SendLogPostCatch(text);
            }
        });
}

void SdkManager::SendLogPostCatch(const std::string& text)
{
    try
    {
        SendMessageToAndroidByPackage(PlatManager, "LogPostCatch", true, {text});
    }
    catch (...)
    {
        // Straight to the console: an error logged here would be reported again, for ever.
        Engine::Console::LogError("LogPostCatch failed: " + ExceptionToString(std::current_exception()));
    }
}

void SdkManager::OpenWebUI(std::string_view argc)
{
    SendMessageToAndroidByPackage(PlatManager, "OpenWebUI", true, {argc});
}

void SdkManager::TrackEvent(std::string_view eventName, std::string_view argc)
{
    SendMessageToAndroidByPackage(PlatManager, "TrackEvent", true, {eventName, argc});
}

void SdkManager::BaseTrackEvent(std::string_view argc)
{
    SendMessageToAndroidByPackage(PlatManager, "SetSuperProperties", true, {argc});
}

void SdkManager::ShowAwardADs()
{
    SendMessageToAndroidByPackage(PlatManager, "ShowAwardADs", true);
}

std::optional<std::string> SdkManager::CustomCallBack(std::string_view para)
{
    const Java::JavaArg args[] = {para};
    return Java::JavaResult<std::optional<std::string>>::From(
        SendByPackage(PlatManager, "CustomCallBack", true, args, Java::JavaType::Of(Java::JavaKind::String),
                      ArgumentLog::Lengths));
}

void SdkManager::OpenPersonServer(std::string_view argc)
{
    SendMessageToAndroidByPackage(PlatManager, "OpenPersonServer", true, {argc});
}

void SdkManager::Share(std::string_view argc)
{
    const Java::JavaArg para[] = {argc};
    (void)SendByPackage(PlatManager, "Share", true, para, Java::JavaType::Of(Java::JavaKind::Void),
                        ArgumentLog::Lengths);
}

bool SdkManager::CheckAuthorizationIsFinish()
{
    return SendMessageToAndroidByPackage<bool>(PlatManager, "AuthorizationIsFinish", true);
}

bool SdkManager::CheckPermissionIsOpen()
{
    return SendMessageToAndroidByPackage<bool>(PlatManager, "CheckPermissionIsOpen", true);
}

bool SdkManager::CheckPermissionIsOpenOne(std::string_view permission)
{
    return SendMessageToAndroidByPackage<bool>(PlatManager, "CheckPermissionIsOpenOne", true, {permission});
}

void SdkManager::SetSheHeState(std::int32_t sheheType, bool state)
{
    SendMessageToAndroidByPackage(PlatManager, "SetSheHeState", true, {sheheType, state});
}

void SdkManager::GetPlatChannelCode()
{
    SendMessageToAndroidByPackage(PlatManager, "GetPlatChannelCode", true);
}

std::string SdkManager::GetOaId()
{
    return SendMessageToAndroidByPackage<std::string>(PlatManager, "GetOaId", true);
}

void SdkManager::GetNotchSize(float scale)
{
    if (scale == 0 || !std::isfinite(scale))
    {
        throw ArgumentOutOfRangeException("scale: a notch scale must be a finite number other than 0");
    }
    notchSize.notchSizeScale = scale;
    SendMessageToAndroidByPackage(NotchSizeActivity, "getNotchSize", true);
}

std::int64_t SdkManager::GetFreeDiskSpace()
{
    return SendMessageToAndroid<std::int64_t>("GetFreeDiskSpace", false);
}

void SdkManager::CopyTextToClipboard(std::string_view text)
{
    if (!IsAndroid())
    {
        return;
    }
    ReadActivity();
    if (currActivity.IsNull())
    {
        return;
    }
    const Java::JavaArg para[] = {Java::JavaArg::Object(currActivity, Java::EnginePlayer::ActivityClass),
                                  text};
    (void)SendByPackage(ClipboardTools, "copyTextToClipboard", false, para,
                        Java::JavaType::Of(Java::JavaKind::Void), ArgumentLog::Lengths);
}

}  // namespace Vyr::Client
