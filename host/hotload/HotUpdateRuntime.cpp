#include "host/hotload/HotUpdateRuntime.h"

#include <dlfcn.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "core/errors/Exception.h"
#include "host/hotload/SharedLibraryImage.h"

namespace Vyr::HotUpdate
{
namespace
{

std::mutex installedMutex;
std::shared_ptr<IHotUpdateRuntime> installed;

/// Whether the dynamic linker holds a module under `path`, even one whose assembly was refused.
bool IsMapped(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
    {
        return false;
    }
    dlclose(handle);
    return true;
}

/// `text` with the module's path ("/proc/self/fd/N", which says nothing to a reader) put as its name.
std::string WithName(std::string text, const std::string& path, std::string_view name)
{
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
    {
        const std::size_t end = at + path.size();
        if (end < text.size() && text[end] >= '0' && text[end] <= '9')
        {
            at = end;
            continue;
        }
        text.replace(at, path.size(), name);
        at += name.size();
    }
    return text;
}

}  // namespace

HotUpdateRuntime::~HotUpdateRuntime() = default;

HotUpdateRuntime& HotUpdateRuntime::Process()
{
    static HotUpdateRuntime runtime;
    return runtime;
}

std::shared_ptr<IHotUpdateRuntime> HotUpdateRuntime::Install(
    std::shared_ptr<IHotUpdateRuntime> runtime) noexcept
{
    const std::lock_guard lock(installedMutex);
    std::swap(installed, runtime);
    return runtime;
}

std::shared_ptr<IHotUpdateRuntime> HotUpdateRuntime::Current() noexcept
{
    {
        const std::lock_guard lock(installedMutex);
        if (installed != nullptr)
        {
            return installed;
        }
    }
    // The process's own runtime lives as long as the process: the pointer owns nothing.
    return {std::shared_ptr<void>(), &Process()};
}

const Assembly& HotUpdateRuntime::LoadAssembly(std::string_view name, std::span<const std::byte> bytes,
                                               ModuleSymbols symbols)
{
    const std::lock_guard lock(mutex_);
    if (IsLoaded(name))
    {
        throw InvalidOperationException("hot-update module " + std::string(name) +
                                        " is loaded already: hot-update code is loaded once per process");
    }
    if (std::string fault = SharedLibraryImage::Fault(bytes); !fault.empty())
    {
        throw InvalidOperationException("cannot load hot-update module " + std::string(name) +
                                        ": its bytes are " + fault);
    }
    SealedModuleFile file(name, bytes);
    const std::string path = file.Path();
    try
    {
        const Assembly& assembly = LoadAssemblyModule(path, symbols);
        mapped_.push_back(std::move(file));
        loaded_.emplace_back(name);
        return assembly;
    }
    catch (const Exception& e)
    {
        // A module mapped but refused (another ABI, a failing registration) stays mapped, inert.
        if (IsMapped(path))
        {
            mapped_.push_back(std::move(file));
        }
        throw InvalidOperationException(
            "cannot load hot-update module " + std::string(name) + ": " + WithName(e.Message(), path, name),
            std::current_exception());
    }
}

const Assembly& HotUpdateRuntime::LoadAssembly(std::string_view name, std::span<const std::byte> bytes,
                                               std::span<const std::byte> symbolBytes, ModuleSymbols symbols)
{
    return LoadAssembly(name, bytes, symbols);
}

std::int32_t HotUpdateRuntime::LoadMetadataForAotAssembly(std::span<const std::byte> bytes,
                                                          HomologousImageMode mode)
{
    const std::lock_guard lock(mutex_);
    supplements_.push_back(MetadataSupplement{.Size = bytes.size(), .Mode = mode});
    return 0;
}

std::vector<std::string> HotUpdateRuntime::LoadedModules() const
{
    const std::lock_guard lock(mutex_);
    return loaded_;
}

std::vector<MetadataSupplement> HotUpdateRuntime::MetadataSupplements() const
{
    const std::lock_guard lock(mutex_);
    return supplements_;
}

bool HotUpdateRuntime::IsLoaded(std::string_view name) const
{
    return std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end();
}

}  // namespace Vyr::HotUpdate
