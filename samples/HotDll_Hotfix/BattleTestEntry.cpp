#include "samples/HotDll_Hotfix/BattleTestEntry.h"

#include "core/reflection/TypeRegistration.h"
#include "samples/HotDll_Hotfix/BattleRound.h"
#include "samples/HotDll_Model/LoadingComponent.h"
#include "samples/HotDll_Model/SampleGame.h"

namespace Vyr
{

void BattleTestEntry::Start()
{
    Scene* battle = Client::SampleGame::CreateScene(SceneType::Battle, BattleSceneName);
    auto* round = battle->AddComponent<Client::BattleRound>();
    round->LoadingSeconds = Client::SampleGame::Loading().Seconds;
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::BattleTestEntry, "Vyr.BattleTestEntry")
{
    type.StaticMethod<&Vyr::BattleTestEntry::Start>("Start");
}
