#pragma once

#include <string_view>

namespace Vyr
{

/// Where the battle test enters the hotfix, by name ("Vyr.BattleTestEntry"), once the game's
/// modules are loaded; the game's own entry need not have run.
class BattleTestEntry
{
public:
    BattleTestEntry() = delete;

    static constexpr std::string_view BattleSceneName{"Battle"};

    /// Makes the battle scene through the model (and the root, when the game's entry has not
    /// made it) and starts a round in it.
    static void Start();
};

}  // namespace Vyr
