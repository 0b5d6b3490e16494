/*
 * Keeps the asset-package system's state in one process-wide object and puts static calls in front
 * of it. Initialize has to come before CreatePackage, and it ties OperationSystem::Update to the
 * current engine's frames. Packages are owned here by name, while callers get references or plain
 * pointers that end with Destroy. The roots are worked out on each call unless one was set, and
 * log lines go to the logger if there is one.
 */
#include "host/assets/AssetSystem.h"

#include <filesystem>
#include <map>

#include "core/errors/Exception.h"
#include "host/assets/AsyncOperation.h"
#include "host/assets/ResourcePackage.h"
#include "host/engine/Application.h"
#include "host/engine/HeadlessEngine.h"

namespace Vyr::Assets
{
namespace
{

struct SystemState
{
    bool initialized = false;
    std::shared_ptr<ILogger> logger;
    std::map<std::string, std::unique_ptr<ResourcePackage>, std::less<>> packages;
    // Not owned: normally points at an entry of packages, so it must be cleared together with
    // them.
    ResourcePackage* defaultPackage = nullptr;
    std::string buildinRoot;
    std::string cacheRoot;
    Engine::HeadlessEngine* engine = nullptr;
    Engine::HeadlessEngine::PumpToken pump = 0;
};

SystemState& State()
{
    // Built on first use, so code that runs during static initialisation can call the system too.
    static SystemState state;
    return state;
}

void Unhook(SystemState& state)
{
    // The stored pointer is only compared, and used only if that engine is still the current one.
    // The pump token has meaning for that engine alone.
    if (state.engine != nullptr && Engine::HeadlessEngine::Current() == state.engine)
    {
        state.engine->RemoveFramePump(state.pump);
    }
    state.engine = nullptr;
}

}  // namespace

void AssetSystem::Initialize(std::shared_ptr<ILogger> logger)
{
    SystemState& state = State();
    // Replaced on every call, so calling without an argument removes the logger.
    state.logger = std::move(logger);
    state.initialized = true;
    Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current();
    // The same engine is not hooked twice, which would step the operations twice a frame. A
    // different engine takes over the hook from the old one.
    if (engine != nullptr && engine != state.engine)
    {
        Unhook(state);
        state.engine = engine;
        state.pump = engine->AddFramePump([] { OperationSystem::Update(); });
    }
}

bool AssetSystem::Initialized() noexcept
{
    return State().initialized;
}

void AssetSystem::Destroy()
{
    SystemState& state = State();
    // The order matters: the frame hook goes first, then the operations, then the packages. The
    // logger goes last, so it is still there while the others are destroyed.
    Unhook(state);
    OperationSystem::DestroyAll();
    state.defaultPackage = nullptr;
    state.packages.clear();
    state.logger.reset();
    state.initialized = false;
}

void AssetSystem::SetOperationSystemMaxTimeSlice(std::int64_t milliseconds)
{
    OperationSystem::SetMaxTimeSlice(milliseconds);
}

ResourcePackage& AssetSystem::CreatePackage(const std::string& packageName)
{
    SystemState& state = State();
    if (!state.initialized)
    {
        throw InvalidOperationException("the asset-package system is not initialised");
    }
    if (state.packages.contains(packageName))
    {
        throw InvalidOperationException("package " + packageName + " already exists");
    }
    auto package = std::make_unique<ResourcePackage>(packageName);
    // Taken before the move. The package lives on the heap, so the reference stays good while the
    // map owns it, even as other packages are added.
    ResourcePackage& created = *package;
    state.packages.emplace(packageName, std::move(package));
    return created;
}

ResourcePackage* AssetSystem::TryGetPackage(std::string_view packageName)
{
    SystemState& state = State();
    // The map's transparent comparison finds a string_view without building a string for it.
    const auto found = state.packages.find(packageName);
    return found == state.packages.end() ? nullptr : found->second.get();
}

ResourcePackage& AssetSystem::GetPackage(std::string_view packageName)
{
    ResourcePackage* package = TryGetPackage(packageName);
    if (package == nullptr)
    {
        throw InvalidOperationException("no package named " + std::string(packageName));
    }
    return *package;
}

bool AssetSystem::ContainsPackage(std::string_view packageName)
{
    return TryGetPackage(packageName) != nullptr;
}

void AssetSystem::SetDefaultPackage(ResourcePackage& package)
{
    State().defaultPackage = &package;
}

ResourcePackage* AssetSystem::DefaultPackage() noexcept
{
    return State().defaultPackage;
}

void AssetSystem::SetBuildinRoot(std::string root)
{
    State().buildinRoot = std::move(root);
}

std::string AssetSystem::GetBuildinRoot()
{
    // Asked on each call, so an application that starts later is picked up. Without one the result
    // is a path relative to the working directory.
    if (!State().buildinRoot.empty())
    {
        return State().buildinRoot;
    }
    return Engine::Application::TryCurrent() != nullptr
               ? Engine::Application::StreamingAssetsPath() + "/Packages"
               : std::string("StreamingAssets/Packages");
}

void AssetSystem::SetCacheRoot(std::string root)
{
    State().cacheRoot = std::move(root);
}

std::string AssetSystem::GetCacheRoot()
{
    if (!State().cacheRoot.empty())
    {
        return State().cacheRoot;
    }
    return Engine::Application::TryCurrent() != nullptr
               ? Engine::Application::PersistentDataPath() + "/AssetCache"
               : std::string("AssetCache");
}

std::string AssetSystem::ConvertToWWWPath(std::string_view path)
{
    return "file://" + std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().string();
}

void AssetSystem::Update()
{
    OperationSystem::Update();
}

void AssetSystem::LogInfo(std::string_view message)
{
    // Without a logger the message is dropped, as in the other log methods below, so callers need
    // no check of their own.
    if (ILogger* logger = State().logger.get())
    {
        logger->Log(message);
    }
}

void AssetSystem::LogWarning(std::string_view message)
{
    if (ILogger* logger = State().logger.get())
    {
        logger->Warning(message);
    }
}

void AssetSystem::LogError(std::string_view message)
{
    if (ILogger* logger = State().logger.get())
    {
        logger->Error(message);
    }
}

void AssetSystem::LogException(const std::exception_ptr& exception)
{
    if (ILogger* logger = State().logger.get())
    {
        logger->Exception(exception);
    }
}

}  // namespace Vyr::Assets
