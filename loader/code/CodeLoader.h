#pragma once

#include <optional>
#include <string_view>

#include "core/Singleton.h"
#include "core/reflection/Assembly.h"
#include "host/assets/AssetHandles.h"
#include "loader/code/CodeDigestCheck.h"
#include "runtime/progress/PreProgress.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

/// Loads the game's hot-update code at the end of the start-up and enters it. The two modules
/// and the group of ahead-of-time metadata files come from the asset package "BasePackage";
/// each file must be the one the package's signed digest list gives for it
/// (`CodeDigestCheck`, with the key `PackageInfo.CodeSignKey`) before the hot-update runtime
/// gets it. Then the types of the core, the loader, the model and the hotfix go to the event
/// system, and the entry ("Vyr.Entry" in the model) is called by name.
///
/// The start window drives it: `LoadDllAsync`, `StartAsync`, one frame, `EndAsync`, then
/// `GetLoadProgressAsync` once a frame until it reports 100. Main thread.
class CodeLoader final : public Singleton<CodeLoader>
{
public:
    static constexpr std::string_view ModelLocation{"HotDll_Model.dll"};
    static constexpr std::string_view HotfixLocation{"HotDll_Hotfix.dll"};
    static constexpr std::string_view ModelSymbolsLocation{"HotDll_Model.pdb"};
    static constexpr std::string_view HotfixSymbolsLocation{"HotDll_Hotfix.pdb"};
    /// One of the metadata files; every asset of its bundle belongs to the group.
    static constexpr std::string_view AotMetadataLocation{"mscorlib.dll"};
    static constexpr std::string_view EntryType{"Vyr.Entry"};

    /// Fetches, checks and loads both modules (and the metadata outside the editor) and registers
    /// the types. Faults when an asset cannot be loaded, a file is refused by its digest (the
    /// error names the asset, and nothing of the code is loaded or registered), a module cannot
    /// be loaded, or the event system refuses its types. Every asset handle is released when it
    /// ends, however it ends.
    VyrTask LoadDllAsync();
    /// Checks and loads the hotfix module from its fetched asset; called by `LoadDllAsync`.
    VyrTask LoadHotfix(Assets::AssetHandle handle);
    /// Registers the types of the core, the loader, the model and the hotfix, in that order.
    void InitEventSystem();

    /// Calls "Init", then "Start" of the entry. A missing entry type or method, and whatever the
    /// entry throws, reach the caller.
    void StartAsync();
    /// What "GetLoadProgress" of the entry returns.
    [[nodiscard]] PreProgress GetLoadProgressAsync();
    /// Calls "End" of the entry.
    void EndAsync();

    /// The model module, which holds the entry; null until it is loaded. Nothing clears it.
    const Assembly* model = nullptr;
    /// The hotfix module; null until it is loaded.
    const Assembly* hotfix = nullptr;

private:
    [[nodiscard]] const Assembly& Model() const;

    /// The check of this load's digest list; until it is read nothing passes.
    CodeDigestCheck digests{"no code digest list has been read"};
};

}  // namespace Vyr
