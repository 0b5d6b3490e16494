/*
 * Boots the battle test in two stages. Start sets up the framework singletons and a locally built
 * package list, then launches InitGame without waiting for it. InitGame reads the configuration,
 * prepares texts and asset packages, loads the code module and runs its entry method, in that
 * order because later steps use what earlier ones set up. Errors from the texts onward end in the
 * log, while those from reading the configuration leave through the task.
 */
#include "loader/boot/BattleTestInit.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Options.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/Console.h"
#include "host/ui/Toolkit.h"
#include "loader/assets/AssetPackageDefine.h"
#include "loader/assets/AssetPackageHelper.h"
#include "loader/code/CodeLoader.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/PlayerPrefsHelper.h"
#include "loader/config/RemoteVersion.h"
#include "loader/config/RemoteVersionInfo.h"
#include "loader/launcher/CheckVersionComponent.h"
#include "loader/launcher/UISetting.h"
#include "platform/console/AssetPackageLog.h"
#include "runtime/frame/Game.h"
#include "runtime/objects/StaticMethod.h"

namespace Vyr
{

namespace
{

using Client::AssetPackageDefine;

// The battle test fetches no remote description: these are the packages it initialises.
void SetLocalRemoteVersion()
{
    auto info = std::make_shared<Client::RemoteVersionInfo>();
    const std::string configPackages = std::string(AssetPackageDefine::ConfigPackage) + "_cn";
    info->ConfigPackages = configPackages;
    // The suffixed name goes into this list as well as into ConfigPackages, so the configuration
    // package is initialised along with the other three.
    info->InitPackages = std::vector<std::string>{
        std::string(AssetPackageDefine::BasePackage), std::string(AssetPackageDefine::UIPackage),
        std::string(AssetPackageDefine::DefaultPackage), configPackages};
    // Must be set before AssetPackageHelper::Initialize runs, since that takes its package names
    // from the remote description.
    Client::RemoteVersion::Instance()->Info = std::move(info);
}

std::string ReadText(std::string_view path)
{
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file)
    {
        throw IOException("cannot read the package configuration " + std::string(path));
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
    {
        throw IOException("cannot read the package configuration " + std::string(path));
    }
    return std::move(text).str();
}

}  // namespace

void BattleTestInit::Start()
{
    SurviveScenesAndLogUnhandled();
    AddFrameworkSingletons(false);
    SetLocalRemoteVersion();
    Game::AddSingleton<Client::CheckVersionComponent>();
    LogTaskExceptions();
    Engine::Console::Log("Init");
    // InitGame carries on by itself from here, so Start may return before the packages or the code
    // are loaded.
    InitGame().Coroutine();
}

VyrTask BattleTestInit::InitGame()
{
    Client::UISetting::Init();
    PlayerPrefsHelper::Init(1);
    // This await stands outside the try below: an unreadable file makes GetPackageInfo fault, and
    // that ends InitGame before any asset package is touched.
    std::shared_ptr<Client::PackageInfo> info = co_await GetPackageInfo();
    InitPackageInfo(std::move(info));
    Engine::Console::Log("Setting");
    Options::Instance()->IsLoadDllPbd = true;

    std::exception_ptr failure;
    try
    {
        Options::Instance()->LogLevel = static_cast<std::int32_t>(LogLevel);
        // The asset packages show their failures in the launcher's box, which needs its texts
        // and its UI package.
        co_await Client::PackageLan::Instance()->Init();
        Ui::Toolkit::Current().AddPackage("UI/Start");
        co_await Client::AssetPackageHelper::Initialize(std::make_shared<AssetPackageLog>());
        auto& loader = Game::AddSingleton<CodeLoader>();
        co_await loader.LoadDllAsync();
        // The pointer is dereferenced below, so a null module becomes an exception here and
        // reaches the same log call as the other failures.
        if (loader.hotfix == nullptr)
        {
            throw InvalidOperationException("the hotfix module is not loaded");
        }
        StaticMethod(*loader.hotfix, EntryType, "Start").Run();
    }
    catch (...)
    {
        // A throw above skips the rest of the sequence: when LoadDllAsync fails, for instance, the
        // entry method is not run.
        failure = std::current_exception();
    }
    if (failure)
    {
        Log::Error(failure);
    }
}

VyrTaskT<std::shared_ptr<Client::PackageInfo>> BattleTestInit::GetPackageInfo()
{
    const std::string path(PackageInfoPath);
    Engine::Console::Log("PackageInfo url " + path);
    const std::string text = ReadText(path);
    Engine::Console::Log("url:" + path + ",data:" + text);
    co_return std::make_shared<Client::PackageInfo>(JsonHelper::FromJson<Client::PackageInfo>(text));
}

void BattleTestInit::InitPackageInfo(std::shared_ptr<Client::PackageInfo> info)
{
    // The configuration is handed over first, so that it is in place when the device query starts.
    Client::Package& package = *Client::Package::Instance();
    package.InitLan(std::move(info));
    package.InitDevice().Coroutine();
}

void BattleTestInit::OnApplicationQuit()
{
    Game::Close();
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::BattleTestInit, "Vyr.BattleTestInit") {}
