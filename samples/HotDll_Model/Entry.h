#pragma once

#include "runtime/progress/PreProgress.h"

namespace Vyr
{

/// Where the code loader enters the game, by name ("Vyr.Entry"): `Init` and `Start` once the
/// modules are loaded, `GetLoadProgress` every frame while the start window shows the loading,
/// and `End` when the start window is done.
class Entry
{
public:
    Entry() = delete;

    /// Registers the root of the entity tree.
    static void Init();
    /// Makes the game scene and starts loading the game.
    static void Start();
    [[nodiscard]] static PreProgress GetLoadProgress();
    /// The start window is gone: loading may finish.
    static void End();
};

}  // namespace Vyr
