#pragma once

#include "host/engine/EngineObject.h"
#include "loader/config/CodeMode.h"

namespace Vyr
{

/// The project's global settings, a data asset made in the engine's editor.
class GlobalConfig : public Engine::ScriptableObject
{
public:
    Vyr::CodeMode CodeMode = Vyr::CodeMode::Client;
};

}  // namespace Vyr
