#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/ManualClockDriver.h"
#include "host/java/JavaBridge.h"
#include "host/java/JniBridge.h"
#include "platform/sdk/SdkManager.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "tests/support/GameReset.h"
#include "tests/support/JvmTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Vyr::Testing
{

/// What the SDK manager runs on in a test on the Android road through the real JVM and the Java
/// stand-ins: the embedded JVM's bridge installed, a fresh frame loop with the main-thread context
/// and a recording logger, a headless engine on a manual clock, and stand-ins without settings.
/// The manager is made by the test's first `Client::SdkManager::Instance()` and ended with the world.
class SdkJvmWorld
{
public:
    SdkJvmWorld()
    {
        Client::SdkManager::SetAndroid(true);
        java.CallStatic(standIn, "reset");
    }
    SdkJvmWorld(const SdkJvmWorld&) = delete;
    SdkJvmWorld& operator=(const SdkJvmWorld&) = delete;
    SdkJvmWorld(SdkJvmWorld&&) = delete;
    SdkJvmWorld& operator=(SdkJvmWorld&&) = delete;
    ~SdkJvmWorld()
    {
        Client::SdkManager::DestroyInstance();
        Client::SdkManager::SetAndroid(false);
    }

    void Set(std::string_view key, std::string_view value) { java.CallStatic(standIn, "set", {key, value}); }
    /// What the Java side was asked since the last look, one call a line.
    [[nodiscard]] std::vector<std::string> JavaSaw()
    {
        const auto text = java.CallStatic<std::string>(standIn, "takeCalls");
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (!text.empty() && start <= text.size())
        {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    /// Waits for the stand-ins' answer thread to hand over what it was given, then runs the frame
    /// loop's pass in which the main thread takes it.
    void DeliverAnswers()
    {
        AwaitAnswers();
        Game::Update();
    }
    /// Waits for the stand-ins' answer thread to hand over what it was given (not for the frame
    /// loop: nothing is delivered until the test runs a pass).
    void AwaitAnswers()
    {
        if (!java.CallStatic<bool>(standIn, "awaitAnswers", {5000}))
        {
            throw Exception("the Java stand-ins did not send their answers");
        }
    }

    std::shared_ptr<Java::JniBridge> bridge = Jvm();
    Java::IJavaBridge& java = *bridge;
    Java::JavaRef standIn = java.FindClass("com.velmor.standin.StandIn");
    Java::JavaBridgeScope bridgeScope{bridge};
    GameReset reset;
    MainThreadSynchronizationContext& main = Game::AddSingleton<MainThreadSynchronizationContext>();
    LogCapture log;
    Engine::ManualClockDriver driver;
};

}  // namespace Vyr::Testing
