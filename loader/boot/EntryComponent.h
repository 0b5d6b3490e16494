#pragma once

#include <optional>

#include "host/engine/HeadlessEngine.h"
#include "host/engine/ScriptComponent.h"
#include "tasks/ExceptionHandler.h"

namespace Vyr
{

/// What both entry components (`Init`, `BattleTestInit`) are: the engine's way into the
/// program. Each frame goes to the frame loop (`Game.Update`; after all per-frame callbacks
/// `Game.LateUpdate`, then `Game.FrameFinishUpdate`); the set-up helpers below are called by each
/// entry in its own order. The hooks it installs are removed with the component. Main thread.
class EntryComponent : public Engine::ScriptComponent
{
public:
    EntryComponent() = default;
    EntryComponent(const EntryComponent&) = delete;
    EntryComponent& operator=(const EntryComponent&) = delete;
    EntryComponent(EntryComponent&&) = delete;
    EntryComponent& operator=(EntryComponent&&) = delete;
    ~EntryComponent() override;

protected:
    /// Keeps the component's object across scene loads and logs every unhandled exception of the
    /// process (its text form, with `Log.Error`). The handler only logs, so it is safe on
    /// whichever thread raised the exception.
    void SurviveScenesAndLogUnhandled();
    /// Adds `Log.Error` beside the handlers the task library's exception hook already has.
    void LogTaskExceptions();

    /// Registers, in this order: the main-thread synchronization context, the options (with the
    /// device's engine platform and mini-game platform 0 when `setDevicePlatform`), the time
    /// information, the logger with a console sink, the object pool, the id generator, the event
    /// system, the timers, the coroutine locks, and the package, launcher-text and remote-version
    /// singletons.
    static void AddFrameworkSingletons(bool setDevicePlatform);

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::optional<Engine::HeadlessEngine::UnhandledExceptionEvent::Token> unhandledToken;
    std::optional<ExceptionHandler::Id> taskHookId;
};

}  // namespace Vyr
