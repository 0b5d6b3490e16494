// The hotfix's systems and handlers: its own entity's, and one for an event of the model.
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventAttribute.h"
#include "runtime/events/ObjectSystemAttribute.h"
#include "runtime/events/systems/IUpdateSystem.h"
#include "samples/HotDll_Hotfix/BattleRound.h"
#include "samples/HotDll_Model/GameEvents.h"
#include "samples/HotDll_Model/LoadingComponent.h"

namespace Vyr::Client
{

class BattleRoundUpdateSystem : public UpdateSystem<BattleRound>
{
protected:
    // A round begins at 0 frames and gains one with each call.
    void Update(BattleRound* self) override { ++self->Frames; }
};

/// The hotfix's handler of the model's start event.
class EntryStartedHotfixHandler : public AEvent<EntryStarted>
{
protected:
    VyrTask Run(Scene* scene, EntryStarted a) override
    {
        // The component is taken to be there: Entry::Start adds it to the scene before it
        // publishes the event.
        scene->GetComponent<LoadingComponent>()->StartedBy.emplace_back("hotfix");
        // Nothing is awaited here; the co_return is what makes the function a coroutine, and so
        // gives the caller its VyrTask.
        co_return;
    }
};

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::BattleRound, "Vyr.Client.BattleRound")
{
    type.Base<Vyr::Entity>();
    // Each field is registered once and under its own number; a field registered twice makes the
    // registration fail.
    VYR_FIELD(Frames, 1);
    VYR_FIELD(LoadingSeconds, 2);
}

VYR_REGISTER_TYPE(Vyr::Client::BattleRoundUpdateSystem, "Vyr.Client.BattleRoundUpdateSystem")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}

VYR_REGISTER_TYPE(Vyr::Client::EntryStartedHotfixHandler, "Vyr.Client.EntryStartedHotfixHandler")
{
    // The same scene type that Entry::Start gives the game scene, in which it publishes
    // EntryStarted.
    type.Attribute<Vyr::EventAttribute>(Vyr::SceneType::Current);
}
