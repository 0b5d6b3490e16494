// The loading's systems and its timer.
#include <algorithm>

#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/EntityRef.h"
#include "runtime/events/InvokeAttribute.h"
#include "runtime/events/ObjectSystemAttribute.h"
#include "runtime/events/systems/IAwakeSystem.h"
#include "runtime/events/systems/IDestroySystem.h"
#include "runtime/events/systems/IUpdateSystem.h"
#include "runtime/timers/ATimer.h"
#include "runtime/timers/TimerComponent.h"
#include "samples/HotDll_Model/GameEvents.h"
#include "samples/HotDll_Model/LoadingComponent.h"

namespace Vyr::Client
{

class LoadingAwakeSystem : public AwakeSystem<LoadingComponent>
{
protected:
    void Awake(LoadingComponent* self) override
    {
        self->Progress = LoadingComponent::StartProgress;
        self->Text = "loading the game";
        // Fires every 1000 ms, and LoadingTick is the key under which LoadingTickTimer is
        // registered below. The timer gets an EntityRef instead of the bare pointer, so that a
        // tick can tell when the component is gone. The id is kept for Destroy to remove the
        // timer.
        self->Timer = TimerComponent::Instance()->NewRepeatedTimer(1000, SampleTimerType::LoadingTick,
                                                                   EntityRef<LoadingComponent>(self));
    }
};

class LoadingUpdateSystem : public UpdateSystem<LoadingComponent>
{
protected:
    void Update(LoadingComponent* self) override
    {
        // Until Ended is set the progress stays at 10, where Awake put it; once it is 100, updates
        // change nothing more.
        if (self->Ended && self->Progress < 100)
        {
            // From 10 the updates give 40, 70 and 100. The cap matters if the constants change: 80
            // + 30 would become 100, not 110, and the test for exactly 100 below would still hold.
            self->Progress = std::min(100, self->Progress + LoadingComponent::EndStep);
            self->Text = self->Progress == 100 ? "ready" : "loading the game";
        }
    }
};

class LoadingDestroySystem : public DestroySystem<LoadingComponent>
{
protected:
    void Destroy(LoadingComponent* self) override
    {
        // The timer component can be null here, and then there is no timer to remove. Otherwise
        // the repeated timer has to be stopped, as it does not end by itself.
        if (TimerComponent* timers = TimerComponent::Instance())
        {
            timers->Remove(self->Timer);
        }
    }
};

class LoadingTickTimer : public ATimer<EntityRef<LoadingComponent>>
{
protected:
    void Run(EntityRef<LoadingComponent> loading) override
    {
        // Null once the component is gone, so a late tick counts nothing.
        if (LoadingComponent* self = loading.Get())
        {
            ++self->Seconds;
        }
    }
};

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::LoadingComponent, "Vyr.Client.LoadingComponent")
{
    type.Base<Vyr::Entity>();
}

VYR_REGISTER_TYPE(Vyr::Client::LoadingAwakeSystem, "Vyr.Client.LoadingAwakeSystem")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}

VYR_REGISTER_TYPE(Vyr::Client::LoadingUpdateSystem, "Vyr.Client.LoadingUpdateSystem")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}

VYR_REGISTER_TYPE(Vyr::Client::LoadingDestroySystem, "Vyr.Client.LoadingDestroySystem")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}

VYR_REGISTER_TYPE(Vyr::Client::LoadingTickTimer, "Vyr.Client.LoadingTickTimer")
{
    // Must be the key that Awake passes to NewRepeatedTimer, or the ticks do not reach this
    // handler.
    type.Attribute<Vyr::InvokeAttribute>(Vyr::Client::SampleTimerType::LoadingTick);
}
