#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/engine/Console.h"
#include "host/engine/ManualClockDriver.h"
#include "host/java/EnginePlayer.h"
#include "host/java/FakeJavaBridge.h"
#include "host/java/JavaBridge.h"
#include "platform/sdk/SdkManager.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr::Testing
{

/// What the SDK manager runs on in a unit test: a fresh frame loop with the main-thread context
/// and a recording logger, a headless engine on a manual clock, a captured console, and a fake
/// Java bridge whose player class holds a current activity. `Android` chooses the road; the
/// manager is made by the first `Sdk()` and ended with the world.
class SdkWorld
{
public:
    explicit SdkWorld(bool android)
    {
        Client::SdkManager::SetAndroid(android);
        java->ReturnsObject(std::string(Java::EnginePlayer::ClassName),
                            std::string(Java::EnginePlayer::CurrentActivityField), ActivityNumber);
    }
    SdkWorld(const SdkWorld&) = delete;
    SdkWorld& operator=(const SdkWorld&) = delete;
    SdkWorld(SdkWorld&&) = delete;
    SdkWorld& operator=(SdkWorld&&) = delete;
    ~SdkWorld()
    {
        Client::SdkManager::DestroyInstance();
        Client::SdkManager::SetAndroid(false);
    }

    // NOLINTNEXTLINE(readability-convert-member-functions-to-static): reads as part of the world
    [[nodiscard]] Client::SdkManager& Sdk() const { return Client::SdkManager::Instance(); }
    [[nodiscard]] std::vector<std::string> Lines(std::string_view operation) const
    {
        return log.Lines(operation);
    }
    /// The Java calls and constructions made since the last `ForgetCalls`.
    [[nodiscard]] std::vector<std::string> JavaCalls() const { return java->CallTexts(); }
    void ForgetCalls() { java->ClearCalls(); }
    /// The fake's text of the current activity, as the calls show it.
    [[nodiscard]] std::string ActivityText() const
    {
        return "android.app.Activity#" + std::to_string(ActivityNumber);
    }

    GameReset reset;
    MainThreadSynchronizationContext& main = Game::AddSingleton<MainThreadSynchronizationContext>();
    LogCapture log;
    Engine::ManualClockDriver driver;
    Engine::ConsoleCapture console;
    std::shared_ptr<Java::FakeJavaBridge> java = std::make_shared<Java::FakeJavaBridge>();
    Java::JavaBridgeScope bridgeScope{java};
    Java::JavaRef activity = java->NewFakeObject(std::string(Java::EnginePlayer::ActivityClass));
    std::uint64_t ActivityNumber = java->ObjectOf(activity);
};

}  // namespace Vyr::Testing
