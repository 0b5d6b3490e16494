#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr
{

class TypeInfo;

/// The types one module (shared library) registered, in registration order. Each module owns
/// exactly one; the registration macros add to the assembly of the module they are compiled
/// into. A module's types are registered while the module loads and never change afterwards.
class Assembly
{
public:
    explicit Assembly(std::string name) : name_(std::move(name)) {}
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;
    Assembly(Assembly&&) = delete;
    Assembly& operator=(Assembly&&) = delete;
    ~Assembly() = default;

    [[nodiscard]] std::string_view Name() const noexcept { return name_; }
    [[nodiscard]] std::span<const TypeInfo* const> GetTypes() const noexcept { return types_; }
    /// This module's type of that full name, or null (a later one wins within the module too).
    [[nodiscard]] const TypeInfo* GetType(std::string_view fullName) const noexcept;

    /// Called by TypeRegistry::Register.
    void Add(const TypeInfo& type) { types_.push_back(&type); }

private:
    std::string name_;
    std::vector<const TypeInfo*> types_;
};

/// Raised whenever the layout of Assembly, TypeInfo or the registration helpers changes in a way
/// that a module built against the old headers cannot follow.
inline constexpr std::uint32_t AssemblyAbiVersion = 1;

/// What a loadable module's entry function returns.
struct AssemblyExport
{
    std::uint32_t abiVersion;
    const Assembly* assembly;
};

/// The one function a loadable module exports (with C linkage, named AssemblyEntryPointName).
using AssemblyEntryPoint = AssemblyExport (*)() noexcept;
inline constexpr const char* AssemblyEntryPointName = "VyrModuleAssembly";

/// The assembly behind a module's entry function; throws InvalidOperationException when the
/// module was built for another ABI version or returns no assembly.
[[nodiscard]] const Assembly& OpenAssembly(AssemblyEntryPoint entryPoint, std::string_view moduleName);

/// The assembly of the module this call is compiled into. Hidden, so each module binds its own
/// definition (made with VYR_DEFINE_ASSEMBLY in exactly one of its source files).
[[gnu::visibility("hidden")]] Assembly& ModuleAssembly();

/// The core module's assembly (the one that holds Game).
[[nodiscard]] const Assembly& CoreAssembly();

}  // namespace Vyr

/// Defines the assembly of the module being compiled. Use once per module, in a source file.
#define VYR_DEFINE_ASSEMBLY(name)              \
    ::Vyr::Assembly& ::Vyr::ModuleAssembly()   \
    {                                          \
        static ::Vyr::Assembly assembly{name}; \
        return assembly;                       \
    }

/// Exports the entry function that a loader finds with dlsym in a loadable module.
#define VYR_EXPORT_ASSEMBLY()                                                                    \
    extern "C" [[gnu::visibility("default")]] ::Vyr::AssemblyExport VyrModuleAssembly() noexcept \
    {                                                                                            \
        return {::Vyr::AssemblyAbiVersion, &::Vyr::ModuleAssembly()};                            \
    }
