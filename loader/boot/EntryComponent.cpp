/*
 * Gives the entry components their exception logging, their singletons and their link to the frame
 * loop. Two hooks send exceptions to the log, one on the engine's unhandled-exception event and
 * one on the task library's handler. The component holds an optional token for each, so tear-down
 * removes just what was installed. The engine hook goes in `OnDestroy`, the task hook in the
 * destructor.
 */
#include "loader/boot/EntryComponent.h"

#include <memory>

#include "core/ObjectPool.h"
#include "core/Options.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/logging/Logger.h"
#include "host/engine/Application.h"
#include "host/engine/GameObject.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/RemoteVersion.h"
#include "platform/console/ConsoleLogger.h"
#include "runtime/events/EventSystem.h"
#include "runtime/frame/Game.h"
#include "runtime/ids/IdGenerater.h"
#include "runtime/locks/CoroutineLockComponent.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

EntryComponent::~EntryComponent()
{
    // The handler list is static and outlives the component, so the entry has to be taken out
    // here; `OnDestroy` leaves it alone.
    if (taskHookId)
    {
        VyrTask::ExceptionHandler.Remove(*taskHookId);
    }
}

void EntryComponent::SurviveScenesAndLogUnhandled()
{
    Engine::HeadlessEngine& engine = Owner().Host();
    engine.DontDestroyOnLoad(Owner());
    // The lambda captures nothing, so a call never touches this component. Keep the token:
    // `OnDestroy` needs it to remove the handler.
    unhandledToken = engine.UnhandledException().Add([](const std::exception_ptr& exception)
                                                     { Log::Error(ExceptionToString(exception)); });
}

void EntryComponent::LogTaskExceptions()
{
    taskHookId =
        VyrTask::ExceptionHandler.Add([](const std::exception_ptr& exception) { Log::Error(exception); });
}

void EntryComponent::AddFrameworkSingletons(bool setDevicePlatform)
{
    Game::AddSingleton<MainThreadSynchronizationContext>();
    auto& options = Game::AddSingleton<Options>();
    // With false, both platform fields keep the values `Options` was constructed with.
    if (setDevicePlatform)
    {
        options.Platform = static_cast<std::int32_t>(Engine::Application::Platform());
        options.MiniPlatform = 0;
    }
    Game::AddSingleton<TimeInfo>();
    // The console sink is set at registration, so messages have a target before `Init::InitLog`
    // puts the file log in its place.
    Game::AddSingleton<Logger>().SetILog(std::make_shared<ConsoleLogger>());
    Game::AddSingleton<ObjectPool>();
    Game::AddSingleton<IdGenerater>();
    Game::AddSingleton<EventSystem>();
    Game::AddSingleton<TimerComponent>();
    Game::AddSingleton<CoroutineLockComponent>();
    Game::AddSingleton<Client::Package>();
    Game::AddSingleton<Client::PackageLan>();
    Game::AddSingleton<Client::RemoteVersion>();
}

void EntryComponent::Update()
{
    Game::Update();
}

void EntryComponent::LateUpdate()
{
    Game::LateUpdate();
    Game::FrameFinishUpdate();
}

void EntryComponent::OnDestroy()
{
    if (unhandledToken)
    {
        Owner().Host().UnhandledException().Remove(*unhandledToken);
        // Clearing the token makes a second `OnDestroy` do nothing.
        unhandledToken.reset();
    }
}

}  // namespace Vyr
