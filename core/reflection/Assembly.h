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
/// into.
///
/// Nothing is registered while a module loads: its static initialisers only collect what they
/// describe (a description that fails is kept as a fault), so no registration error can escape
/// from inside `dlopen`. The collected registrations are applied all or nothing later: those of
/// the program's own modules before the registry's first lookup, those of a module loaded at run
/// time by `OpenAssembly`, which the loader calls inside a `try`.
class Assembly
{
public:
    /// When a module's collected registrations come into force.
    enum class Loading : std::uint8_t
    {
        /// Part of the program (linked to it): applied before the registry's first lookup.
        Linked,
        /// Loaded at run time: applied only by `OpenAssembly` (or `TypeRegistry::Apply`).
        Loadable,
    };

    explicit Assembly(std::string name, Loading loading = Loading::Linked)
        : name_(std::move(name)), loading_(loading)
    {
    }
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;
    Assembly(Assembly&&) = delete;
    Assembly& operator=(Assembly&&) = delete;
    ~Assembly() = default;

    [[nodiscard]] std::string_view Name() const noexcept { return name_; }
    [[nodiscard]] Loading LoadingKind() const noexcept { return loading_; }
    /// The types in force, in registration order (a linked module's collected ones are applied
    /// first; a loadable module has none until it is opened). They change only while
    /// registrations are applied.
    [[nodiscard]] std::span<const TypeInfo* const> GetTypes() const;
    /// This module's type of that full name, or null (a later one wins within the module too).
    [[nodiscard]] const TypeInfo* GetType(std::string_view fullName) const;

private:
    friend class TypeRegistry;

    std::string name_;
    Loading loading_;
    std::vector<const TypeInfo*> types_;
};

/// Raised whenever the layout of Assembly, TypeInfo or the registration helpers changes in a way
/// that a module built against the old headers cannot follow.
inline constexpr std::uint32_t AssemblyAbiVersion = 2;

/// What a loadable module's entry function returns.
struct AssemblyExport
{
    std::uint32_t abiVersion;
    Assembly* assembly;
};

/// The one function a loadable module exports (with C linkage, named AssemblyEntryPointName).
using AssemblyEntryPoint = AssemblyExport (*)() noexcept;
inline constexpr const char* AssemblyEntryPointName = "VyrModuleAssembly";

/// The assembly behind a module's entry function, with the registrations the module collected
/// applied all or nothing. Throws InvalidOperationException, naming `moduleName`, when the module
/// was built for another ABI version, returns no assembly or holds a registration that fails (a
/// field registered twice, a type twice); the registry is then as it was, and opening the module
/// again fails the same way. Opening a module whose registrations are in force returns at once.
[[nodiscard]] const Assembly& OpenAssembly(AssemblyEntryPoint entryPoint, std::string_view moduleName);

/// The assembly of the module this call is compiled into. Hidden, so each module binds its own
/// definition (made with VYR_DEFINE_ASSEMBLY or VYR_DEFINE_LOADABLE_ASSEMBLY in exactly one of
/// its source files).
[[gnu::visibility("hidden")]] Assembly& ModuleAssembly();

/// The core module's assembly (the one that holds Game).
[[nodiscard]] const Assembly& CoreAssembly();

}  // namespace Vyr

#define VYR_DEFINE_ASSEMBLY_WITH_LOADING(name, loading) \
    ::Vyr::Assembly& ::Vyr::ModuleAssembly()            \
    {                                                   \
        static ::Vyr::Assembly assembly{name, loading}; \
        return assembly;                                \
    }

/// Defines the assembly of a module the program is linked to. Use once per module, in a source
/// file.
#define VYR_DEFINE_ASSEMBLY(name) VYR_DEFINE_ASSEMBLY_WITH_LOADING(name, ::Vyr::Assembly::Loading::Linked)

/// Exports the entry function that a loader finds with dlsym in a module.
#define VYR_EXPORT_ASSEMBLY()                                                                    \
    extern "C" [[gnu::visibility("default")]] ::Vyr::AssemblyExport VyrModuleAssembly() noexcept \
    {                                                                                            \
        return {::Vyr::AssemblyAbiVersion, &::Vyr::ModuleAssembly()};                            \
    }

/// Defines the assembly of a module that is loaded at run time and exports its entry function:
/// its registrations come into force when the loader opens it.
#define VYR_DEFINE_LOADABLE_ASSEMBLY(name)                                     \
    VYR_DEFINE_ASSEMBLY_WITH_LOADING(name, ::Vyr::Assembly::Loading::Loadable) \
    VYR_EXPORT_ASSEMBLY()
