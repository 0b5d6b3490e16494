#pragma once

#include <string>

namespace Vyr::Client
{

/// Published in the game scene once the entry has started the game.
struct EntryStarted
{
    std::string SceneName;
};

/// Asks the loading of the game for its progress (invoke key 0).
struct ProgressQuery
{
};

/// Invoke types of the sample game's timers.
struct SampleTimerType
{
    /// Once a second while the game loads.
    static constexpr int LoadingTick = 3001;
};

}  // namespace Vyr::Client
