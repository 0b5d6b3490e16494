// What the next version of the sample game's model adds: a handler of the start event that says
// which version runs, so that a start after an update shows the new code ran.
#include "core/logging/Log.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventAttribute.h"
#include "samples/HotDll_Model/GameEvents.h"

namespace Vyr::Client
{

class EntryStartedNextVersionHandler : public AEvent<EntryStarted>
{
protected:
    VyrTask Run(Scene* scene, EntryStarted a) override
    {
        Log::Info("sample game: version 2 started in " + a.SceneName);
        co_return;
    }
};

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::EntryStartedNextVersionHandler, "Vyr.Client.EntryStartedNextVersionHandler")
{
    type.Attribute<Vyr::EventAttribute>(Vyr::SceneType::Current);
}
