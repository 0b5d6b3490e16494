/*
 * Runs the sample game's start and end through static methods registered by name. Init makes the
 * root if there is none, and Start builds the game scene below it and publishes the start event.
 * The other two work on the loading component that Start added, so they need Start to have run.
 */
#include "samples/HotDll_Model/Entry.h"

#include "core/logging/Log.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Root.h"
#include "runtime/events/EventSystem.h"
#include "runtime/frame/Game.h"
#include "samples/HotDll_Model/GameEvents.h"
#include "samples/HotDll_Model/LoadingComponent.h"
#include "samples/HotDll_Model/SampleGame.h"

namespace Vyr
{

void Entry::Init()
{
    if (Root::Instance() == nullptr)
    {
        Game::AddSingleton<Root>();
    }
    Log::Info("sample game: init");
}

void Entry::Start()
{
    Scene* scene = Client::SampleGame::CreateScene(SceneType::Current, Client::SampleGame::GameSceneName);
    // Must come before the publishing: the EntryStarted handlers write to this component without
    // checking for null.
    scene->AddComponent<Client::LoadingComponent>();
    EventSystem::Instance()->Publish(scene, Client::EntryStarted{.SceneName = scene->Name()});
    Log::Info("sample game: start");
}

PreProgress Entry::GetLoadProgress()
{
    return EventSystem::Instance()->Invoke<Client::ProgressQuery, PreProgress>(Client::ProgressQuery{});
}

void Entry::End()
{
    // Only sets the flag; the component's later updates then raise the progress to 100.
    Client::SampleGame::Loading().Ended = true;
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::Entry, "Vyr.Entry")
{
    type.StaticMethod<&Vyr::Entry::Init>("Init");
    type.StaticMethod<&Vyr::Entry::Start>("Start");
    type.StaticMethod<&Vyr::Entry::GetLoadProgress>("GetLoadProgress");
    type.StaticMethod<&Vyr::Entry::End>("End");
}
