#pragma once

#include <atomic>
#include <deque>
#include <memory>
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

    /// Adds a type and lists it in `assembly`. A type registered again by another assembly (a
    /// reloaded module, whose classes the dynamic linker may bind to the old ones' type_info)
    /// becomes the one found by its name and C++ type; twice within one assembly throws
    /// InvalidOperationException. A full name taken over by another type also goes to the newer.
    const TypeInfo& Register(TypeInfo::Description description, Assembly& assembly);

    [[nodiscard]] const TypeInfo* Find(std::string_view fullName) const;
    [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
    /// Every type registered under that simple name, oldest first.
    [[nodiscard]] std::vector<const TypeInfo*> FindBySimpleName(std::string_view name) const;
    /// Every registered type, in registration order.
    [[nodiscard]] std::vector<const TypeInfo*> GetTypes() const;

    /// Whether a registration ever replaced the TypeInfo of a C++ type; lookups cached before
    /// that may be stale.
    [[nodiscard]] bool HasReplacedTypes() const noexcept
    {
        return replacedTypes_.load(std::memory_order_acquire);
    }

private:
    struct StringHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept
        {
            return std::hash<std::string_view>{}(text);
        }
    };

    mutable std::shared_mutex mutex_;
    std::deque<TypeInfo> types_;
    std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>> byFullName_;
    std::unordered_map<std::string, std::vector<const TypeInfo*>, StringHash, std::equal_to<>> bySimpleName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::atomic<bool> replacedTypes_{false};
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
