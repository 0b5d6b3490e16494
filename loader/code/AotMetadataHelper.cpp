/*
 * Feeds each metadata asset of a loaded group to the current hot-update runtime, spreading the
 * work over frames. The coroutine holds the group and the runtime pointer itself while it is
 * suspended.
 */
#include "loader/code/AotMetadataHelper.h"

#include <memory>
#include <string>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "host/engine/TextAsset.h"
#include "host/hotload/HotUpdateRuntime.h"
#include "runtime/timers/TimerComponent.h"

namespace Vyr
{

VyrTask AotMetadataHelper::LoadAsync(Assets::AllAssetsHandle group)
{
    const std::shared_ptr<HotUpdate::IHotUpdateRuntime> runtime = HotUpdate::HotUpdateRuntime::Current();
    for (const std::shared_ptr<Engine::EngineObject>& asset : group.AllAssetObjects())
    {
        const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(asset);
        // Ends the whole load, and later assets are not tried; those before it have already been
        // handed over.
        if (text == nullptr)
        {
            throw InvalidOperationException("the metadata asset " + asset->Name() +
                                            " is not a raw-bytes asset");
        }
        Log::Info("aot load " + text->Name());
        const std::int32_t result =
            runtime->LoadMetadataForAotAssembly(text->Bytes(), HotUpdate::HomologousImageMode::SuperSet);
        // Any result other than 0 counts as a refusal, and the loop goes on.
        if (result != 0)
        {
            Log::Warning("aot load refused " + text->Name() + ": " + std::to_string(result));
        }
        Log::Info("aot load end " + text->Name());
        // Yields after each file, refused ones included, so ten files take at least ten frames.
        co_await TimerComponent::Instance()->WaitFrameAsync();
    }
}

}  // namespace Vyr
