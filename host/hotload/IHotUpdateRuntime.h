#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/reflection/Assembly.h"
#include "core/reflection/AssemblyLoader.h"
#include "host/hotload/HomologousImageMode.h"

namespace Vyr::HotUpdate
{

/// The hot-update runtime as the code loader sees it: it turns the bytes of a module into a
/// loaded assembly, and takes the ahead-of-time metadata that the game's code may need.
/// The process's runtime is `HotUpdateRuntime` (host/hotload/HotUpdateRuntime.h); tests put
/// their own in its place with `HotUpdateRuntimeScope`.
class IHotUpdateRuntime
{
public:
    IHotUpdateRuntime() = default;
    IHotUpdateRuntime(const IHotUpdateRuntime&) = delete;
    IHotUpdateRuntime& operator=(const IHotUpdateRuntime&) = delete;
    IHotUpdateRuntime(IHotUpdateRuntime&&) = delete;
    IHotUpdateRuntime& operator=(IHotUpdateRuntime&&) = delete;
    virtual ~IHotUpdateRuntime() = default;

    /// Loads the module `name` (its asset name, "HotDll_Model.dll") from its bytes and applies its
    /// registrations all or nothing. `symbols` says whether its symbols serve the modules loaded
    /// after it. A module that cannot be loaded is an exception naming it; the registry is then as
    /// it was.
    [[nodiscard]] virtual const Assembly& LoadAssembly(std::string_view name,
                                                       std::span<const std::byte> bytes,
                                                       ModuleSymbols symbols) = 0;
    /// The same, with the bytes of the module's symbol file.
    [[nodiscard]] virtual const Assembly& LoadAssembly(std::string_view name,
                                                       std::span<const std::byte> bytes,
                                                       std::span<const std::byte> symbolBytes,
                                                       ModuleSymbols symbols) = 0;
    /// Supplements the ahead-of-time metadata with one metadata file; 0 when it was taken, another
    /// code when the runtime refused it.
    [[nodiscard]] virtual std::int32_t LoadMetadataForAotAssembly(std::span<const std::byte> bytes,
                                                                  HomologousImageMode mode) = 0;
};

}  // namespace Vyr::HotUpdate
