#include "loader/launcher/StartWindowRoads.h"

#include "loader/code/CodeLoader.h"
#include "loader/launcher/LauncherSingletons.h"
#include "runtime/frame/Game.h"

namespace Vyr::Client
{
namespace
{

VyrTask RegisterAndLoadCode()
{
    co_await Game::AddSingleton<CodeLoader>().LoadDllAsync();
}

CodeLoader& RegisteredCodeLoader()
{
    return RequireSingleton<CodeLoader>("the code loader");
}

}  // namespace

StartWindowRoads StartWindowRoads::CodeLoaderRoads()
{
    StartWindowRoads roads;
    roads.LoadCode = &RegisterAndLoadCode;
    roads.StartCode = [] { RegisteredCodeLoader().StartAsync(); };
    roads.EndCode = [] { RegisteredCodeLoader().EndAsync(); };
    roads.GetLoadProgress = [] { return RegisteredCodeLoader().GetLoadProgressAsync(); };
    return roads;
}

}  // namespace Vyr::Client
