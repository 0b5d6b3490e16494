#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/entities/Entity.h"
#include "runtime/entities/EntityMarkers.h"

namespace Vyr::Client
{

/// The loading of the game, a component of the game scene. Its progress creeps up while the
/// start window shows it, and runs to 100 once the entry's `End` came.
class LoadingComponent : public Entity, public IAwake<>, public IUpdate, public IDestroy
{
public:
    /// Progress reached at awake, and the step of each frame after `End`.
    static constexpr std::int32_t StartProgress = 10;
    static constexpr std::int32_t EndStep = 30;

    std::int32_t Progress = 0;
    std::string Text;
    /// The modules whose `EntryStarted` handlers ran, in the order they ran.
    std::vector<std::string> StartedBy;
    bool Ended = false;
    /// Seconds of loading, counted by the loading timer.
    std::int32_t Seconds = 0;
    std::int64_t Timer = 0;
};

}  // namespace Vyr::Client
