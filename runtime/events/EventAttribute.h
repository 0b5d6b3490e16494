#pragma once

#include "runtime/entities/SceneType.h"
#include "runtime/events/BaseAttribute.h"

namespace Vyr
{

/// Marks an event handler that runs for events published in scenes of `SceneType`; `None` means
/// every scene. A handler may carry several, one per scene type.
class EventAttribute : public BaseAttribute
{
public:
    explicit EventAttribute(Vyr::SceneType sceneType) : SceneType(sceneType) {}

    const Vyr::SceneType SceneType;
};

}  // namespace Vyr
