#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/reflection/Attribute.h"
#include "core/reflection/TypeRef.h"
#include "runtime/events/BaseAttribute.h"

// Attributes game code states on its classes for its own analysers and conventions. They carry
// their constructor arguments and nothing else; only EnableClassAttribute is indexed at run time.
// The names are the programming interface hot-update code compiles against, spellings included.

namespace Vyr
{

/// The entity type of which the marked entity class is a child.
class ChildOfAttribute : public Attribute
{
public:
    explicit ChildOfAttribute(TypeRef type = {}) : type(type) {}

    const TypeRef type;
};

/// The entity type of which the marked class is a component.
class ComponentOfAttribute : public Attribute
{
public:
    explicit ComponentOfAttribute(TypeRef type = {}) : Type(type) {}

    const TypeRef Type;
};

/// Permission for the marked code to reach an entity's children.
class EnableAccessEntiyChildAttribute : public Attribute
{
};

/// An enabled class; derives from BaseAttribute, so the event system lists the classes carrying it.
class EnableClassAttribute : public BaseAttribute
{
};

/// An enabled method.
class EnableMethodAttribute : public Attribute
{
};

/// A class whose members the marked class may use.
class FriendOfAttribute : public Attribute
{
public:
    explicit FriendOfAttribute(TypeRef type) : Type(type) {}

    const TypeRef Type;
};

/// How a static field is reset: with a value, or with a new instance of its type.
class StaticFieldAttribute : public Attribute
{
public:
    StaticFieldAttribute() = default;
    /// A value of any type but bool, so that an integer argument is a value, not a flag.
    template <typename Value>
    requires(
        !std::same_as<std::decay_t<Value>, bool> &&
        !std::same_as<std::decay_t<Value>, StaticFieldAttribute>) explicit StaticFieldAttribute(Value&& value)
        : valueToAssign(std::forward<Value>(value))
    {
    }
    explicit StaticFieldAttribute(bool assignNewTypeInstance) : assignNewTypeInstance(assignNewTypeInstance)
    {
    }

    const std::any valueToAssign;
    const bool assignNewTypeInstance = false;
};

/// That the constants of the marked class are unique within [Min, Max].
class UniqueIdAttribute : public Attribute
{
public:
    explicit UniqueIdAttribute(std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                               std::int32_t max = std::numeric_limits<std::int32_t>::max())
        : Min(min), Max(max)
    {
    }

    const std::int32_t Min;
    const std::int32_t Max;
};

}  // namespace Vyr
