#include "samples/HotDll_Hotfix/BattleTestEntry.h"

#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Root.h"
#include "runtime/frame/Game.h"
#include "samples/HotDll_Hotfix/BattleRound.h"
#include "samples/HotDll_Model/LoadingComponent.h"
#include "samples/HotDll_Model/SampleGame.h"

namespace Vyr
{

void BattleTestEntry::Start()
{
    // The battle test enters here without the game's entry, so the root may not exist yet.
    if (Root::Instance() == nullptr)
    {
        Game::AddSingleton<Root>();
    }
    Scene* battle = Client::SampleGame::CreateScene(SceneType::Battle, BattleSceneName);
    auto* round = battle->AddComponent<Client::BattleRound>();
    if (const Client::LoadingComponent* loading = Client::SampleGame::FindLoading())
    {
        round->LoadingSeconds = loading->Seconds;
    }
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::BattleTestEntry, "Vyr.BattleTestEntry")
{
    type.StaticMethod<&Vyr::BattleTestEntry::Start>("Start");
}
