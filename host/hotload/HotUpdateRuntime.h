#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/hotload/IHotUpdateRuntime.h"
#include "host/hotload/SealedModuleFile.h"

namespace Vyr::HotUpdate
{

/// One metadata file the runtime was handed: its size and the mode it was handed with.
struct MetadataSupplement
{
    std::size_t Size = 0;
    HomologousImageMode Mode = HomologousImageMode::Consistent;
};

/// The process's hot-update runtime. A module's bytes are checked to be a shared library for this
/// machine whose segments all lie inside them (`SharedLibraryImage`), then go into a sealed memory file
/// (`SealedModuleFile`) that is opened with `dlopen` (`LoadAssemblyModule`: `RTLD_NODELETE`, the
/// exported assembly function and its ABI check, the registrations applied all or nothing).
///
/// Hot-update code is loaded once per process: a module name that is in force cannot be loaded
/// again, and a second load is refused before anything is mapped. A load that was refused puts
/// nothing in force, so its name stays free. Modules are never unloaded, and the memory files
/// of every module that was mapped stay open for the life of the process: the dynamic linker
/// knows a module by its path, which a closed descriptor's number would hand to the next file.
///
/// Symbol files are accepted and ignored: a native module carries its own symbols. Metadata
/// supplements have no meaning for native code: each is recorded and answered 0. Safe from any
/// thread; loading is meant for the main thread.
class HotUpdateRuntime final : public IHotUpdateRuntime
{
public:
    HotUpdateRuntime(const HotUpdateRuntime&) = delete;
    HotUpdateRuntime& operator=(const HotUpdateRuntime&) = delete;
    HotUpdateRuntime(HotUpdateRuntime&&) = delete;
    HotUpdateRuntime& operator=(HotUpdateRuntime&&) = delete;
    ~HotUpdateRuntime() override;

    /// The process's own runtime.
    [[nodiscard]] static HotUpdateRuntime& Process();

    /// Makes `runtime` the one `Current` gives (null puts the process's own back) and returns the
    /// one it replaces.
    static std::shared_ptr<IHotUpdateRuntime> Install(std::shared_ptr<IHotUpdateRuntime> runtime) noexcept;
    /// The installed runtime, or else the process's own.
    [[nodiscard]] static std::shared_ptr<IHotUpdateRuntime> Current() noexcept;

    /// Throws InvalidOperationException naming the module when its name is in force already, or
    /// when it cannot be mapped (bytes that are no library for this machine, a missing
    /// dependency), exports no assembly function, was built for another ABI or holds a failing
    /// registration; IOException when its memory file cannot be made.
    [[nodiscard]] const Assembly& LoadAssembly(std::string_view name, std::span<const std::byte> bytes,
                                               ModuleSymbols symbols) override;
    [[nodiscard]] const Assembly& LoadAssembly(std::string_view name, std::span<const std::byte> bytes,
                                               std::span<const std::byte> symbolBytes,
                                               ModuleSymbols symbols) override;
    /// Records the call and answers 0.
    [[nodiscard]] std::int32_t LoadMetadataForAotAssembly(std::span<const std::byte> bytes,
                                                          HomologousImageMode mode) override;

    /// The names of the modules in force, in the order they were loaded.
    [[nodiscard]] std::vector<std::string> LoadedModules() const;
    /// Every metadata supplement handed over, in order.
    [[nodiscard]] std::vector<MetadataSupplement> MetadataSupplements() const;

private:
    HotUpdateRuntime() = default;

    [[nodiscard]] bool IsLoaded(std::string_view name) const;

    mutable std::mutex mutex_;
    std::vector<std::string> loaded_;
    std::vector<SealedModuleFile> mapped_;
    std::vector<MetadataSupplement> supplements_;
};

/// Installs a runtime for as long as it lives, then puts back the one it found.
class HotUpdateRuntimeScope
{
public:
    explicit HotUpdateRuntimeScope(std::shared_ptr<IHotUpdateRuntime> runtime)
        : previous(HotUpdateRuntime::Install(std::move(runtime)))
    {
    }
    HotUpdateRuntimeScope(const HotUpdateRuntimeScope&) = delete;
    HotUpdateRuntimeScope& operator=(const HotUpdateRuntimeScope&) = delete;
    HotUpdateRuntimeScope(HotUpdateRuntimeScope&&) = delete;
    HotUpdateRuntimeScope& operator=(HotUpdateRuntimeScope&&) = delete;
    ~HotUpdateRuntimeScope() { HotUpdateRuntime::Install(std::move(previous)); }

private:
    std::shared_ptr<IHotUpdateRuntime> previous;
};

}  // namespace Vyr::HotUpdate
