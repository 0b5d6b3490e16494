#include "loader/code/CodeLoader.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "core/Options.h"
#include "core/containers/ListComponent.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/AssemblyHelper.h"
#include "host/assets/AssetSystem.h"
#include "host/engine/TextAsset.h"
#include "host/hotload/HotUpdateRuntime.h"
#include "loader/LoaderAssembly.h"
#include "loader/assets/AssetOperationHandleEx.h"
#include "loader/assets/AssetPackageDefine.h"
#include "loader/assets/AssetPackageHelper.h"
#include "loader/code/AotMetadataHelper.h"
#include "loader/config/Define.h"
#include "loader/config/Package.h"
#include "platform/records/FileLogHelper.h"
#include "runtime/events/EventSystem.h"
#include "runtime/objects/StaticMethod.h"
#include "runtime/timers/TimerComponent.h"
#include "tasks/VyrTaskHelper.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{
namespace
{

using Assets::AllAssetsHandle;
using Assets::AssetHandle;
using Client::AssetPackageHelper;

constexpr std::string_view BasePackage = Client::AssetPackageDefine::BasePackage;

VyrTask OneFrame()
{
    return TimerComponent::Instance()->WaitFrameAsync();
}

void Mark(std::int32_t step2, std::string text)
{
    FileLogHelper::WritePlayerEnterGameMark(70, step2, std::move(text));
}

/// Whether the modules come with their symbol files: only in editor runs that ask for them.
bool LoadsSymbols()
{
    const Options* options = Options::Instance();
    return Define::IsEditor && options != nullptr && options->IsLoadDllPbd;
}

AssetHandle LoadBaseAsset(std::string_view location)
{
    return AssetPackageHelper::LoadAssetAsync(BasePackage, location);
}

/// Completes when the load has ended, well or badly; at once for a handle that holds no load.
VyrTask WhenDone(const Assets::HandleBase& handle)
{
    if (Assets::AsyncOperationBase* operation = handle.Operation())
    {
        return Client::AssetOperationHandleEx::WhenDone(*operation);
    }
    VyrTask done = VyrTask::Create(true);
    done.SetResult();
    return done;
}

std::string LoadError(const Assets::HandleBase& handle, std::string_view location)
{
    return "cannot load " + std::string(location) + " from " + std::string(BasePackage) + ": " +
           (handle.IsValid() ? handle.LastError() : "there is no package " + std::string(BasePackage));
}

/// The raw-bytes asset of an ended load; throws InvalidOperationException naming the location when
/// the load failed or gave something else.
std::shared_ptr<Engine::TextAsset> RawBytes(const AssetHandle& handle, std::string_view location)
{
    if (handle.Status() != Assets::EOperationStatus::Succeed)
    {
        throw InvalidOperationException(LoadError(handle, location));
    }
    auto asset = handle.GetAssetObject<Engine::TextAsset>();
    if (asset == nullptr)
    {
        throw InvalidOperationException(std::string(location) + " of " + std::string(BasePackage) +
                                        " is not a raw-bytes asset");
    }
    return asset;
}

/// The check of the digest list that came with the package, against the application's key and
/// the version of the package in use.
CodeDigestCheck ReadDigests(const AssetHandle& list, const AssetHandle& signature)
{
    std::shared_ptr<Engine::TextAsset> listAsset;
    std::shared_ptr<Engine::TextAsset> signatureAsset;
    try
    {
        listAsset = RawBytes(list, CodeDigestList::Location);
        signatureAsset = RawBytes(signature, CodeDigestList::SignatureLocation);
    }
    catch (const InvalidOperationException& e)
    {
        return CodeDigestCheck("the code digest list is not available: " + e.Message());
    }
    const Client::Package* package = Client::Package::Instance();
    const std::optional<std::string> key =
        package != nullptr && package->Info != nullptr ? package->Info->CodeSignKey : std::nullopt;
    const Assets::ResourcePackage* base = Assets::AssetSystem::TryGetPackage(BasePackage);
    return {key, listAsset->Bytes(), signatureAsset->Bytes(),
            base != nullptr ? base->GetPackageVersion() : ""};
}

/// The editor's road with symbol files: a frame; the symbol file from "BasePackage"; a frame; the
/// module with the symbol file's bytes; a frame. The symbol file's load ends with it, however it
/// ends.
VyrTaskT<const Assembly*> LoadWithSymbols(std::string location, std::string symbolsLocation,
                                          std::shared_ptr<Engine::TextAsset> module, ModuleSymbols scope)
{
    co_await OneFrame();
    const AssetHandle symbolsHandle = LoadBaseAsset(symbolsLocation);
    co_await WhenDone(symbolsHandle);
    const std::shared_ptr<Engine::TextAsset> symbols = RawBytes(symbolsHandle, symbolsLocation);
    co_await OneFrame();
    const Assembly& loaded = HotUpdate::HotUpdateRuntime::Current()->LoadAssembly(location, module->Bytes(),
                                                                                  symbols->Bytes(), scope);
    co_await OneFrame();
    co_return &loaded;
}

/// Throws, naming the file, unless every asset of the metadata group passes the check.
void CheckMetadata(const AllAssetsHandle& group, const CodeDigestCheck& digests)
{
    if (group.Status() != Assets::EOperationStatus::Succeed)
    {
        throw InvalidOperationException(LoadError(group, CodeLoader::AotMetadataLocation));
    }
    for (const auto& asset : group.AllAssetObjects())
    {
        const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(asset);
        if (text == nullptr)
        {
            throw InvalidOperationException("the metadata asset " + asset->Name() +
                                            " is not a raw-bytes asset");
        }
        digests.Check(text->Name(), text->Bytes());
    }
}

}  // namespace

VyrTask CodeLoader::LoadDllAsync()
{
    Log::Info("async dll");
    Mark(22, "加载Dll ab包 开始");
    co_await OneFrame();

    const bool editor = Define::IsEditor;
    AssetHandle modelHandle = LoadBaseAsset(ModelLocation);
    AssetHandle hotfixHandle = LoadBaseAsset(HotfixLocation);
    AllAssetsHandle aotGroup;
    if (!editor)
    {
        aotGroup = AssetPackageHelper::LoadAllAssetsAsync(BasePackage, AotMetadataLocation,
                                                          Assets::AssetKind::TextAsset);
    }
    AssetHandle listHandle = LoadBaseAsset(CodeDigestList::Location);
    AssetHandle signatureHandle = LoadBaseAsset(CodeDigestList::SignatureLocation);
    {
        auto loads = ListComponent<VyrTask>::Create();
        loads->push_back(WhenDone(modelHandle));
        loads->push_back(WhenDone(hotfixHandle));
        if (!editor)
        {
            loads->push_back(WhenDone(aotGroup));
        }
        loads->push_back(WhenDone(listHandle));
        loads->push_back(WhenDone(signatureHandle));
        co_await VyrTaskHelper::WaitAll(*loads);
    }
    Mark(24, "加载Dll ab包 结束");
    Log::Info("async dll end");

    const std::shared_ptr<Engine::TextAsset> modelAsset = RawBytes(modelHandle, ModelLocation);
    // Every file of the code is checked before the first is handed over, so a refused one leaves
    // nothing of the code loaded or registered.
    digests = ReadDigests(listHandle, signatureHandle);
    digests.Check(ModelLocation, modelAsset->Bytes());
    digests.Check(HotfixLocation, RawBytes(hotfixHandle, HotfixLocation)->Bytes());
    if (!editor)
    {
        CheckMetadata(aotGroup, digests);
        co_await AotMetadataHelper::LoadAsync(aotGroup);
    }

    if (LoadsSymbols())
    {
        model = co_await LoadWithSymbols(std::string(ModelLocation), std::string(ModelSymbolsLocation),
                                         modelAsset, ModuleSymbols::Global);
    }
    else
    {
        co_await OneFrame();
        Log::Info("load hotdll_model.dll");
        Mark(26, "加载 hotdll_model.dll 开始");
        model = &HotUpdate::HotUpdateRuntime::Current()->LoadAssembly(ModelLocation, modelAsset->Bytes(),
                                                                      ModuleSymbols::Global);
        Log::Info("load end hotdll_model.dll");
        Mark(28, "加载 hotdll_model.dll 结束");
        co_await OneFrame();
    }

    co_await LoadHotfix(hotfixHandle);
    co_await OneFrame();
    InitEventSystem();

    // The handles also go when the load fails: they are this coroutine's, released with it.
    modelHandle.Release();
    hotfixHandle.Release();
    aotGroup.Release();
    listHandle.Release();
    signatureHandle.Release();
}

VyrTask CodeLoader::LoadHotfix(Assets::AssetHandle handle)
{
    co_await OneFrame();
    const std::shared_ptr<Engine::TextAsset> hotfixAsset = RawBytes(handle, HotfixLocation);
    digests.Check(HotfixLocation, hotfixAsset->Bytes());

    if (LoadsSymbols())
    {
        hotfix = co_await LoadWithSymbols(std::string(HotfixLocation), std::string(HotfixSymbolsLocation),
                                          hotfixAsset, ModuleSymbols::Local);
    }
    else
    {
        co_await OneFrame();
        Log::Info("load hotdll_hotfix.dll");
        Mark(282, "加载 hotdll_hotfix.dll 开始");
        hotfix = &HotUpdate::HotUpdateRuntime::Current()->LoadAssembly(HotfixLocation, hotfixAsset->Bytes(),
                                                                       ModuleSymbols::Local);
        Mark(284, "加载 hotdll_hotfix.dll 结束");
        Log::Info("load end hotdll_hotfix.dll");
        co_await OneFrame();
    }
}

void CodeLoader::InitEventSystem()
{
    if (model == nullptr || hotfix == nullptr)
    {
        throw InvalidOperationException("the hot-update modules are not loaded");
    }
    const TypeMap types =
        AssemblyHelper::GetAssemblyTypes({&CoreAssembly(), &LoaderAssembly(), model, hotfix});
    Log::Info("EventSystem.Instance.Add start");
    Mark(286, "系统初始化");
    EventSystem::Instance()->Add(types);
    Mark(288, "系统初始化 结束");
    Log::Info("EventSystem.Instance.Add end");
}

void CodeLoader::StartAsync()
{
    StaticMethod(Model(), EntryType, "Init").Run();
    StaticMethod(Model(), EntryType, "Start").Run();
}

PreProgress CodeLoader::GetLoadProgressAsync()
{
    const std::any progress = StaticMethod(Model(), EntryType, "GetLoadProgress").Run();
    if (const auto* value = std::any_cast<PreProgress>(&progress))
    {
        return *value;
    }
    throw InvalidOperationException(std::string(EntryType) + ".GetLoadProgress returned no PreProgress");
}

void CodeLoader::EndAsync()
{
    StaticMethod(Model(), EntryType, "End").Run();
}

const Assembly& CodeLoader::Model() const
{
    if (model == nullptr)
    {
        throw InvalidOperationException("the hot-update model is not loaded");
    }
    return *model;
}

}  // namespace Vyr
