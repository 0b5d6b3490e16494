/*
 * Runs the set-up in a fixed order when the engine starts the component, and closes the frame loop
 * on quit.
 */
#include "loader/boot/Init.h"

#include "core/reflection/TypeRegistration.h"
#include "host/assets/AssetSystem.h"
#include "host/engine/Console.h"
#include "runtime/frame/Game.h"

namespace Vyr
{

void Init::Start()
{
    SurviveScenesAndLogUnhandled();
    AddFrameworkSingletons(true);
    LogTaskExceptions();
    Engine::Console::Log("Init");
    // Not awaited: `Start` returns to the engine while the sequence continues over later frames.
    StartGame().Coroutine();
}

void Init::OnApplicationQuit()
{
    Game::Close();
    if (Assets::AssetSystem::Initialized())
    {
        Assets::AssetSystem::Initialize(nullptr);
    }
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::Init, "Vyr.Init") {}
