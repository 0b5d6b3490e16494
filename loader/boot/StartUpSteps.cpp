#include "loader/boot/StartUpSteps.h"

#include "core/errors/Exception.h"

// The launcher windows and the code loader are built beside the entry; until both are part of
// the build the start-up reports that it cannot go on instead of calling them.
#if __has_include("loader/launcher/StartWindow.h") && __has_include("loader/code/CodeLoader.h")
#define VYR_LAUNCHER_BUILT 1
#include <memory>
#include <utility>

#include "loader/archives/InitResComponent.h"
#include "loader/archives/UnPackComponent.h"
#include "loader/archives/UpdateResComponent.h"
#include "loader/code/CodeLoader.h"
#include "loader/launcher/CheckVersionComponent.h"
#include "loader/launcher/LogoWindow.h"
#include "loader/launcher/StartWindow.h"
#include "loader/launcher/StartWindowRoads.h"
#include "runtime/frame/Game.h"
#else
#define VYR_LAUNCHER_BUILT 0
#endif

namespace Vyr
{

#if VYR_LAUNCHER_BUILT

namespace
{

using Client::StartWindowRoads;

template <typename T>
T& Require(T* singleton, std::string_view name)
{
    if (singleton == nullptr)
    {
        throw NullReferenceException(std::string(name) + " is not registered");
    }
    return *singleton;
}

StartWindowRoads CodeRoads()
{
    StartWindowRoads roads;
    roads.LoadCode = []
    {
        if (CodeLoader::Instance() == nullptr)
        {
            Game::AddSingleton<CodeLoader>();
        }
        return CodeLoader::Instance()->LoadDllAsync();
    };
    roads.StartCode = [] { Require(CodeLoader::Instance(), "the code loader").StartAsync(); };
    roads.EndCode = [] { Require(CodeLoader::Instance(), "the code loader").EndAsync(); };
    roads.GetLoadProgress = []
    { return Require(CodeLoader::Instance(), "the code loader").GetLoadProgressAsync(); };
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
    Client::StartWindow::SetRoads(CodeRoads());
    Client::StartWindow::Instance()->Start();
}

#else

VyrTask StartUpSteps::ShowLogoWindow()
{
    co_return;
}

void StartUpSteps::ShowStartWindow() {}

void StartUpSteps::AddUpdateComponents() {}

void StartUpSteps::StartStartWindow()
{
    throw NotImplementedException("this build holds no launcher windows or code loader to start");
}

#endif

}  // namespace Vyr
