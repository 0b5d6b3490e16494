#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ObjectPool.h"
#include "core/Options.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/Root.h"
#include "runtime/events/EventSystem.h"
#include "runtime/frame/Game.h"
#include "runtime/ids/IdGenerater.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeInfo.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr::Testing
{

/// The services the entity tree runs on, registered in the entry's order on a manual clock:
/// options, time, logger (recording), object pool, id generator, event system, and the root
/// with its top scene. Everything is closed again when the world goes.
class RuntimeWorld
{
public:
    explicit RuntimeWorld(bool withRoot = true)
    {
        Game::AddSingleton<Options>();
        Game::AddSingleton<TimeInfo>();
        Game::AddSingleton<ObjectPool>();
        Game::AddSingleton<IdGenerater>();
        Game::AddSingleton<EventSystem>();
        if (withRoot)
        {
            Game::AddSingleton<Root>();
        }
    }

    [[nodiscard]] static EventSystem& Events() { return *EventSystem::Instance(); }
    [[nodiscard]] static Scene& TopScene() { return *Root::Instance()->Scene(); }

    /// One frame: the per-frame callback, then the late one.
    static void Frame()
    {
        Game::Update();
        Game::LateUpdate();
        Game::FrameFinishUpdate();
    }

    /// The first lines the logger's sink received through `operation` ("Error", "Fatal", ...).
    [[nodiscard]] std::vector<std::string> Lines(std::string_view operation) const
    {
        return log.Lines(operation);
    }

private:
    ManualClock clock;
    ClockScope useClock{clock};
    GameReset reset;
    LogCapture log;
};

}  // namespace Vyr::Testing
