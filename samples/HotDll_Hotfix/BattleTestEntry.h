#pragma once

#include <string_view>

namespace Vyr
{

/// Where the battle test enters the hotfix, by name ("Vyr.BattleTestEntry"), once the game's
/// modules are loaded and started.
class BattleTestEntry
{
public:
    BattleTestEntry() = delete;

    static constexpr std::string_view BattleSceneName{"Battle"};

    /// Makes the battle scene through the model and starts a round in it.
    static void Start();
};

}  // namespace Vyr
