#pragma once

#include <cstdint>

#include "runtime/entities/Entity.h"
#include "runtime/entities/EntityMarkers.h"

namespace Vyr::Client
{

/// One round of the battle test, a component of the battle scene.
class BattleRound : public Entity, public IUpdate
{
public:
    /// Frames the round has run.
    std::int32_t Frames = 0;
    /// The seconds the game's loading had counted when the round began.
    std::int32_t LoadingSeconds = 0;
};

}  // namespace Vyr::Client
