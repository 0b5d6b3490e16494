#pragma once

#include <optional>
#include <typeindex>

#include "core/reflection/TypeRegistry.h"

namespace Vyr
{

/// A reference to a C++ type that resolves to its TypeInfo when asked. Attributes hold these:
/// they are built while modules register, before the type they name may have registered.
class TypeRef
{
public:
    /// No type.
    TypeRef() = default;

    template <typename T>
    [[nodiscard]] static TypeRef Of()
    {
        return TypeRef(std::type_index(typeid(T)));
    }

    [[nodiscard]] bool HasValue() const noexcept { return type_.has_value(); }
    /// The referenced TypeInfo; null for no type or a type nobody registered.
    [[nodiscard]] const TypeInfo* Get() const
    {
        return type_ ? TypeRegistry::Instance().Find(*type_) : nullptr;
    }

    friend bool operator==(const TypeRef&, const TypeRef&) = default;

private:
    explicit TypeRef(std::type_index type) : type_(type) {}

    std::optional<std::type_index> type_;
};

}  // namespace Vyr
