#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/TypeInfo.h"
#include "core/reflection/TypeName.h"

namespace Vyr
{

class Assembly;

/// The process-wide table of registered types, by full name and by C++ type. It lives in the
/// core module, so registrations from every module (also ones loaded later with dlopen) land in
/// the same table. Lookups may come from any thread.
///
/// A module's registrations are first collected (by the registration macros, while the module
/// loads; collecting never throws) and then applied per module, all or nothing: a module with a
/// failing registration leaves the table as it was. The program's own (linked) modules are
/// applied before any lookup answers; a module loaded at run time is applied by `Apply`, through
/// `OpenAssembly`.
class TypeRegistry
{
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;
    TypeRegistry(TypeRegistry&&) = delete;
    TypeRegistry& operator=(TypeRegistry&&) = delete;
    ~TypeRegistry() = default;

    [[nodiscard]] static TypeRegistry& Instance();

    /// Keeps a registration of `assembly` until the assembly is applied.
    void Collect(Assembly& assembly, TypeInfo::Description description) noexcept;
    /// Keeps the failure of a registration that could not even be described (a field number out of
    /// range, say); applying the assembly then fails with it.
    void CollectFault(Assembly& assembly, std::string_view fullName, std::exception_ptr fault) noexcept;

    /// Applies every registration `assembly` collected, all or nothing. A type registered again by
    /// another assembly (a reloaded module, whose classes the dynamic linker may bind to the old
    /// ones' type_info) becomes the one found by its name and C++ type, also as the base of the
    /// types derived from it; a full name taken over by another type also goes to the newer.
    /// Throws InvalidOperationException naming the assembly and each fault (a collected failure, a
    /// field registered twice, a type registered twice by the assembly); then nothing of it is
    /// registered, and applying it again fails the same way. Nothing collected: returns at once.
    void Apply(Assembly& assembly);

    /// Applies what the program's own modules collected, in the order they began collecting. The
    /// lookups call it first; throws as `Apply` while one of them is broken.
    void ApplyLinked();

    /// Registers one type in `assembly` at once (for types described at run time), with the checks
    /// of `Apply`.
    const TypeInfo& Register(TypeInfo::Description description, Assembly& assembly);

    [[nodiscard]] const TypeInfo* Find(std::string_view fullName);
    [[nodiscard]] const TypeInfo* Find(std::type_index type);
    /// Every type registered under that simple name, oldest first.
    [[nodiscard]] std::vector<const TypeInfo*> FindBySimpleName(std::string_view name);
    /// Every registered type, in registration order.
    [[nodiscard]] std::vector<const TypeInfo*> GetTypes();

    /// Whether a registration ever replaced the TypeInfo of a C++ type; lookups cached before
    /// that may be stale.
    [[nodiscard]] bool HasReplacedTypes() const noexcept { return ReplacementGeneration() != 0; }
    /// Counts the applications that replaced a type: what was derived from the old table (a
    /// field layout, say) is stale once it moves.
    [[nodiscard]] std::uint64_t ReplacementGeneration() const noexcept
    {
        return replacements_.load(std::memory_order_acquire);
    }

private:
    friend class TypeInfo;

    struct StringHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept
        {
            return std::hash<std::string_view>{}(text);
        }
    };

    /// One registration as the macros collected it: a description, or the fault that stopped it.
    struct Collected
    {
        std::string fullName;
        std::optional<TypeInfo::Description> description;
        std::string fault;
    };

    /// What one assembly collected and has not applied yet.
    struct Pending
    {
        Assembly* assembly;
        std::vector<Collected> registrations;
        /// Set once applying failed: the registrations are gone, the reason stays.
        std::string failure;
    };

    /// The base of `type`, found under the lock that replacing a type takes, so a base resolved
    /// now is retargeted by any later replacement.
    [[nodiscard]] const TypeInfo& ResolveBase(const TypeInfo& type);

    [[nodiscard]] Pending& PendingOf(Assembly& assembly);
    /// Applies the pending registrations of one assembly; the caller holds the lock.
    void ApplyLocked(Pending& pending);
    /// Checks and installs a batch of one assembly's registrations; throws the faults' text, and
    /// then has changed nothing. The caller holds the lock.
    std::vector<const TypeInfo*> Install(Assembly& assembly, std::vector<Collected> registrations);
    void UpdateLinkedPending() noexcept;

    mutable std::shared_mutex mutex_;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>> byFullName_;
    std::unordered_map<std::string, std::vector<const TypeInfo*>, StringHash, std::equal_to<>> bySimpleName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::vector<Pending> pending_;
    std::atomic<bool> linkedPending_{false};
    std::atomic<std::uint64_t> replacements_{0};
};

/// The registered TypeInfo of T, or null when T is not registered.
template <typename T>
[[nodiscard]] const TypeInfo* FindTypeOf()
{
    // Cached once found; a miss is not cached because T's module may register it later, and
    // after a module reload replaced a type every lookup goes to the table.
    static std::atomic<const TypeInfo*> cached{nullptr};
    const auto* type = cached.load(std::memory_order_acquire);
    if (type == nullptr || TypeRegistry::Instance().HasReplacedTypes())
    {
        type = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
        cached.store(type, std::memory_order_release);
    }
    return type;
}

/// The registered TypeInfo of T; throws InvalidOperationException when T is not registered.
template <typename T>
[[nodiscard]] const TypeInfo& TypeOf()
{
    const auto* type = FindTypeOf<T>();
    if (type == nullptr)
    {
        throw InvalidOperationException("type is not registered: " + std::string(QualifiedTypeName<T>()));
    }
    return *type;
}

/// The registered TypeInfo of an object's dynamic type; throws when that type is not registered.
[[nodiscard]] const TypeInfo& TypeOf(const Object& object);

}  // namespace Vyr
