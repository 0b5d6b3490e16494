#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ObjectPool.h"
#include "core/Options.h"
#include "core/reflection/Assembly.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/AssemblyLoader.h"
#include "core/reflection/TypeMap.h"
#include "host/hotload/HotUpdateRuntime.h"
#include "loader/LoaderAssembly.h"
#include "runtime/entities/Root.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/frame/Game.h"
#include "runtime/ids/IdGenerater.h"
#include "runtime/locks/CoroutineLockComponent.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr::Testing
{

/// The scene of that name below the top scene, or null.
inline Scene* FindScene(std::string_view name)
{
    for (const auto& [id, child] : Root::Instance()->Scene()->Children())
    {
        auto* scene = dynamic_cast<Scene*>(child);
        if (scene != nullptr && scene->Name() == name)
        {
            return scene;
        }
    }
    return nullptr;
}

/// The message of the `E` that `call` throws; "" when it throws nothing.
template <typename E, typename Call>
[[nodiscard]] std::string MessageOf(Call&& call)
{
    try
    {
        std::forward<Call>(call)();
    }
    catch (const E& e)
    {
        return e.Message();
    }
    return "";
}

/// The whole file, as a module arrives from an asset.
[[nodiscard]] inline std::vector<std::byte> ReadModuleFile(const std::filesystem::path& path)
{
    std::vector<std::byte> bytes(std::filesystem::file_size(path));
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

/// The module at `path` loaded from its bytes under `name` by the process's hot-update runtime,
/// which loads a name once per process: a test that runs again in the same process gets the
/// assembly of the first load.
[[nodiscard]] inline const Assembly& LoadModuleOnce(const std::string& name,
                                                    const std::filesystem::path& path,
                                                    ModuleSymbols symbols = ModuleSymbols::Local)
{
    static std::map<std::string, const Assembly*> loaded;
    const auto found = loaded.find(name);
    if (found != loaded.end())
    {
        return *found->second;
    }
    const Assembly& assembly =
        HotUpdate::HotUpdateRuntime::Process().LoadAssembly(name, ReadModuleFile(path), symbols);
    loaded.emplace(name, &assembly);
    return assembly;
}

/// The sample game's two modules, loaded as the code loader loads them: the model first, its
/// symbols serving the hotfix, which is built against it.
struct SampleModules
{
    const Assembly& Model =
        LoadModuleOnce("HotDll_Model.dll", VYR_MODULE_HOTDLL_MODEL, ModuleSymbols::Global);
    const Assembly& Hotfix = LoadModuleOnce("HotDll_Hotfix.dll", VYR_MODULE_HOTDLL_HOTFIX);

    /// The types of the core, the loader, the model and the hotfix, in that order.
    [[nodiscard]] TypeMap Types() const
    {
        return AssemblyHelper::GetAssemblyTypes({&CoreAssembly(), &LoaderAssembly(), &Model, &Hotfix});
    }
};

/// The frame loop with the services the sample game runs on, registered in the entry's order on
/// a manual clock, and no root: the game's entry registers it. Everything closes with the world.
class GameWorld
{
public:
    GameWorld()
    {
        Game::AddSingleton<Options>();
        Game::AddSingleton<TimeInfo>();
        log_ = std::make_unique<LogCapture>();
        Game::AddSingleton<ObjectPool>();
        Game::AddSingleton<IdGenerater>();
        Game::AddSingleton<EventSystem>();
        Game::AddSingleton<TimerComponent>();
        Game::AddSingleton<CoroutineLockComponent>();
    }

    [[nodiscard]] static EventSystem& Events() { return *EventSystem::Instance(); }

    /// One frame, `elapsed` after the last: the per-frame callback, then the late one.
    void Frame(std::chrono::milliseconds elapsed = std::chrono::milliseconds(16))
    {
        clock_.Advance(elapsed);
        Game::Update();
        Game::LateUpdate();
        Game::FrameFinishUpdate();
    }

    [[nodiscard]] std::vector<std::string> Lines(std::string_view operation) const
    {
        return log_->Lines(operation);
    }

private:
    ManualClock clock_;
    ClockScope useClock_{clock_};
    GameReset reset_;
    std::unique_ptr<LogCapture> log_;
};

}  // namespace Vyr::Testing
