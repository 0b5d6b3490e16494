#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/reflection/Attribute.h"
#include "core/reflection/FieldInfo.h"
#include "core/reflection/ObjectFactory.h"
#include "core/reflection/StaticMethodInfo.h"

namespace Vyr
{

class Assembly;
class Object;

/// What the runtime knows about one registered type: the stand-in for reflection. There is one
/// TypeInfo per full name in the process, and its address is the type's identity across modules.
/// A TypeInfo never changes once registered, but for what it finds through the registry: its base
/// is looked up on first use (a base may register after the types derived from it) and follows a
/// later registration of that base (a reloaded module), and so does the field layout built from
/// the chain of bases.
class TypeInfo
{
public:
    /// Steps between a pointer to the type and a pointer to a related subobject.
    using PointerCast = void* (*)(void* object) noexcept;
    using ObjectCast = Object* (*)(void* object) noexcept;
    using ObjectDowncast = void* (*)(Object* object) noexcept;

    /// Everything a registration states about a type; TypeBuilder fills it.
    struct Description
    {
        std::string fullName;
        std::type_index type;
        std::optional<std::type_index> baseType{};
        PointerCast toBase = nullptr;
        bool isAbstract = false;
        bool isGeneric = false;
        ObjectFactory factory = nullptr;
        ObjectCast toObject = nullptr;
        ObjectDowncast fromObject = nullptr;
        std::vector<std::unique_ptr<const Attribute>> attributes{};
        std::vector<FieldInfo> fields{};
        std::vector<StaticMethodInfo> staticMethods{};
    };

    TypeInfo(Description description, const Assembly* assembly);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;
    TypeInfo(TypeInfo&&) = delete;
    TypeInfo& operator=(TypeInfo&&) = delete;
    ~TypeInfo() = default;

    /// Namespace-qualified name with dots: "Vyr.Client.PackageInfo".
    [[nodiscard]] std::string_view FullName() const noexcept { return fullName_; }
    /// The part after the last dot: "PackageInfo". Used in messages and as the "_t" discriminator.
    [[nodiscard]] std::string_view Name() const noexcept { return name_; }
    [[nodiscard]] std::type_index Type() const noexcept { return type_; }
    /// The type's dense id: a small number given at registration (1 for the first type the
    /// process registers, and so on), for per-type tables that index by it. A registration that
    /// replaces a type (a reloaded module) gets a new id, so the two versions stay apart.
    [[nodiscard]] std::uint32_t Id() const noexcept { return id_; }
    /// The module whose registration made this type.
    [[nodiscard]] const Assembly* GetAssembly() const noexcept { return assembly_; }

    /// The registered base, or null for a root. Throws InvalidOperationException when the
    /// registration named a base that no module registered.
    [[nodiscard]] const TypeInfo* Base() const;
    [[nodiscard]] bool IsAbstract() const noexcept { return isAbstract_; }
    [[nodiscard]] bool IsGeneric() const noexcept { return isGeneric_; }
    /// Whether this type derives from `other` (directly or further up); false for itself.
    [[nodiscard]] bool IsSubclassOf(const TypeInfo& other) const;
    /// Whether a value of this type can stand where `other` is expected: itself or a subclass.
    [[nodiscard]] bool IsAssignableTo(const TypeInfo& other) const
    {
        return this == &other || IsSubclassOf(other);
    }

    /// Attributes stated on this type's own registration, in registration order.
    [[nodiscard]] std::vector<const Attribute*> DeclaredAttributes() const;
    /// With `inherit`, the declared attributes followed by those of each base up the chain.
    [[nodiscard]] std::vector<const Attribute*> GetAttributes(bool inherit = true) const;

    template <typename A>
    [[nodiscard]] std::vector<const A*> GetAttributes(bool inherit = true) const
    {
        std::vector<const A*> found;
        for (const auto* attribute : GetAttributes(inherit))
        {
            if (const auto* typed = dynamic_cast<const A*>(attribute))
            {
                found.push_back(typed);
            }
        }
        return found;
    }

    /// The first attribute of kind A (or derived from it), or null.
    template <typename A>
    [[nodiscard]] const A* GetAttribute(bool inherit = true) const
    {
        for (const auto* attribute : GetAttributes(inherit))
        {
            if (const auto* typed = dynamic_cast<const A*>(attribute))
            {
                return typed;
            }
        }
        return nullptr;
    }

    /// Null when the type cannot be created by name (abstract, not an Object, or no default
    /// constructor).
    [[nodiscard]] ObjectFactory Factory() const noexcept { return factory_; }
    /// A new default-constructed instance; throws NotSupportedException without a factory.
    [[nodiscard]] std::unique_ptr<Object> CreateInstance() const;

    /// Whether the type derives from Object, so it can be handled through an Object pointer.
    [[nodiscard]] bool IsObject() const noexcept { return toObject_ != nullptr; }
    /// Pointer steps for an Object-derived type (null pointers for other types).
    [[nodiscard]] Object* ToObject(void* self) const noexcept
    {
        return toObject_ ? toObject_(self) : nullptr;
    }
    [[nodiscard]] void* FromObject(Object* object) const noexcept
    {
        return fromObject_ != nullptr && object != nullptr ? fromObject_(object) : nullptr;
    }
    /// The base subobject of `self` (which points to this type); null for a root.
    [[nodiscard]] void* ToBase(void* self) const noexcept { return toBase_ ? toBase_(self) : nullptr; }
    [[nodiscard]] const void* ToBase(const void* self) const noexcept
    {
        return ToBase(const_cast<void*>(self));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    }

    /// The fields declared by this type itself, in registration order (bases' fields are on the
    /// bases' TypeInfos).
    [[nodiscard]] std::span<const FieldInfo> DeclaredFields() const noexcept { return fields_; }
    /// This type's own field of that name, or null.
    [[nodiscard]] const FieldInfo* FindDeclaredField(std::string_view name) const noexcept;

    /// A field of this type or of a base, with how many base steps lead to its declaring type.
    struct FieldEntry
    {
        const FieldInfo* field;
        int depth;
    };

    /// Every field, those of the farthest base first, each class in registration order. Built on
    /// first use; throws InvalidOperationException when two fields of the chain share a name or a
    /// field number.
    [[nodiscard]] std::span<const FieldEntry> Fields() const;
    /// A field of the chain by name or by field number, or null.
    [[nodiscard]] const FieldEntry* FindField(std::string_view name) const;
    [[nodiscard]] const FieldEntry* FindFieldByNumber(int number) const;
    /// The member `entry` names inside `self`, which points to this type.
    [[nodiscard]] void* FieldAddress(void* self, const FieldEntry& entry) const noexcept
    {
        // Inline for the common case of a member declared by the type itself.
        return entry.depth == 0 ? entry.field->Access(self) : InheritedFieldAddress(self, entry);
    }
    [[nodiscard]] const void* FieldAddress(const void* self, const FieldEntry& entry) const noexcept
    {
        return FieldAddress(const_cast<void*>(self), entry);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    }

    [[nodiscard]] std::span<const StaticMethodInfo> StaticMethods() const noexcept { return staticMethods_; }
    /// Every static method of that name (overloads differ in arity).
    [[nodiscard]] std::vector<const StaticMethodInfo*> FindStaticMethods(std::string_view name) const;

private:
    friend class TypeRegistry;

    /// Points a base found as `from` at `to` instead; the registry calls it when `to` replaces
    /// `from`.
    void RetargetBase(const TypeInfo& from, const TypeInfo& to) const noexcept
    {
        const TypeInfo* expected = &from;
        base_.compare_exchange_strong(expected, &to, std::memory_order_acq_rel);
    }

    std::string fullName_;
    std::uint32_t id_ = 0;
    std::string_view name_;
    std::type_index type_;
    const Assembly* assembly_;
    std::optional<std::type_index> baseType_;
    mutable std::atomic<const TypeInfo*> base_{nullptr};
    PointerCast toBase_;
    bool isAbstract_;
    bool isGeneric_;
    ObjectFactory factory_;
    ObjectCast toObject_;
    ObjectDowncast fromObject_;
    std::vector<std::unique_ptr<const Attribute>> attributes_;
    std::vector<FieldInfo> fields_;
    std::unordered_map<std::string_view, std::size_t> fieldIndex_;
    std::vector<StaticMethodInfo> staticMethods_;

    struct FieldLayout
    {
        /// The registry's replacement generation the layout was built in.
        std::uint64_t generation = 0;
        std::vector<FieldEntry> entries;
        std::unordered_map<std::string_view, std::size_t> byName;
        std::unordered_map<int, std::size_t> byNumber;
        /// Entry index by field number (-1: none) when the numbers are small, as they usually are.
        std::vector<int> byNumberDense;
    };
    [[nodiscard]] const FieldLayout& Layout() const;
    [[nodiscard]] std::unique_ptr<FieldLayout> BuildLayout() const;
    [[nodiscard]] void* InheritedFieldAddress(void* self, const FieldEntry& entry) const noexcept;
    mutable std::atomic<const FieldLayout*> layout_{nullptr};
    mutable std::mutex layoutMutex_;
    // Every layout built, kept while the type lives: one handed out before a base was replaced
    // stays valid for whoever still walks it.
    mutable std::vector<std::unique_ptr<const FieldLayout>> layouts_;
};

}  // namespace Vyr
