// The model's handlers: of the start event, and of the progress query.
#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/AInvokeHandler.h"
#include "runtime/events/EventAttribute.h"
#include "runtime/events/InvokeAttribute.h"
#include "runtime/progress/PreProgress.h"
#include "samples/HotDll_Model/GameEvents.h"
#include "samples/HotDll_Model/LoadingComponent.h"
#include "samples/HotDll_Model/SampleGame.h"

namespace Vyr::Client
{

/// The model's own handler of the start: the game scene knows it is loading.
class EntryStartedHandler : public AEvent<EntryStarted>
{
protected:
    VyrTask Run(Scene* scene, EntryStarted a) override
    {
        scene->GetComponent<LoadingComponent>()->StartedBy.emplace_back("model");
        co_return;
    }
};

class ProgressQueryHandler : public AInvokeHandler<ProgressQuery, PreProgress>
{
public:
    PreProgress Handle(ProgressQuery a) override
    {
        const LoadingComponent& loading = SampleGame::Loading();
        PreProgress progress;
        progress.SetProgress(loading.Progress, 200);
        progress.SetProgressText(loading.Text);
        return progress;
    }
};

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::EntryStartedHandler, "Vyr.Client.EntryStartedHandler")
{
    type.Attribute<Vyr::EventAttribute>(Vyr::SceneType::Current);
}

VYR_REGISTER_TYPE(Vyr::Client::ProgressQueryHandler, "Vyr.Client.ProgressQueryHandler")
{
    type.Attribute<Vyr::InvokeAttribute>(0);
}
