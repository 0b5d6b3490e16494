/*
 * Connects the start-up to the launcher windows, in one of two forms chosen at compile time. If
 * the start window's header can be found, the steps drive the real windows and give the start
 * window a set of callbacks into the code loader. Otherwise the window steps do nothing, and the
 * last step throws.
 */
#include "loader/boot/StartUpSteps.h"

#include "core/errors/Exception.h"
#include "loader/archives/InitResComponent.h"
#include "loader/archives/UnPackComponent.h"
#include "loader/archives/UpdateResComponent.h"
#include "runtime/frame/Game.h"

// The launcher windows are built beside the entry; until they are part of the build the start-up
// reports that it cannot go on instead of starting them.
#if __has_include("loader/launcher/StartWindow.h")
#define VYR_LAUNCHER_BUILT 1
#include "loader/code/CodeLoader.h"
#include "loader/launcher/CheckVersionComponent.h"
#include "loader/launcher/LogoWindow.h"
#include "loader/launcher/StartWindow.h"
#include "loader/launcher/StartWindowRoads.h"
#else
// Selects the second set of definitions below. Both sets define the same four methods, so a change
// to a signature has to be made in each.
#define VYR_LAUNCHER_BUILT 0
#endif

namespace Vyr
{

#if VYR_LAUNCHER_BUILT

namespace
{

// Builds the callbacks through which the start window reaches the code loader. `LoadCode`
// registers the loader if there is none; the other three throw NullReferenceException until one is
// registered.
Client::StartWindowRoads CodeRoads()
{
    Client::StartWindowRoads roads;
    // Looks the loader up at each call, not when the roads are built, because it may be registered
    // only later by `LoadCode`. It captures nothing, so the copies in the callbacks stay valid
    // after this function returns.
    const auto loader = []() -> CodeLoader&
    {
        CodeLoader* instance = CodeLoader::Instance();
        if (instance == nullptr)
        {
            throw NullReferenceException("the code loader is not registered");
        }
        return *instance;
    };
    roads.LoadCode = []
    {
        // The check keeps a repeated load from registering the loader a second time.
        if (CodeLoader::Instance() == nullptr)
        {
            Game::AddSingleton<CodeLoader>();
        }
        return CodeLoader::Instance()->LoadDllAsync();
    };
    roads.StartCode = [loader] { loader().StartAsync(); };
    roads.EndCode = [loader] { loader().EndAsync(); };
    roads.GetLoadProgress = [loader] { return loader().GetLoadProgressAsync(); };
    return roads;
}

}  // namespace

VyrTask StartUpSteps::ShowLogoWindow()
{
    co_await Client::LogoWindow::Instance()->Show();
}

void StartUpSteps::ShowStartWindow()
{
    Client::StartWindow::Instance()->Show();
}

void StartUpSteps::AddUpdateComponents()
{
    Game::AddSingleton<Client::CheckVersionComponent>();
    Game::AddSingleton<Client::InitResComponent>();
    Game::AddSingleton<Client::UpdateResComponent>();
    Game::AddSingleton<Client::UnPackComponent>();
}

void StartUpSteps::StartStartWindow()
{
    // The roads are set before `Start`, so the window's steps have them from the beginning.
    Client::StartWindow::SetRoads(CodeRoads());
    Client::StartWindow::Instance()->Start();
}

#else

VyrTask StartUpSteps::ShowLogoWindow()
{
    co_return;
}

void StartUpSteps::ShowStartWindow() {}

// Leaves out the version check, whose header is included only together with the launcher windows.
void StartUpSteps::AddUpdateComponents()
{
    Game::AddSingleton<Client::InitResComponent>();
    Game::AddSingleton<Client::UpdateResComponent>();
    Game::AddSingleton<Client::UnPackComponent>();
}

void StartUpSteps::StartStartWindow()
{
    throw NotImplementedException("this build holds no launcher windows to start");
}

#endif

}  // namespace Vyr
