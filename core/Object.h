#pragma once

#include <string>

namespace Vyr
{

/// The root of the framework's polymorphic objects: everything the object pool keeps, every
/// entity, every registered type that can be created by name. Its identity for pooling is its
/// exact dynamic type (`typeid(*this)`), its identity in the type registry its TypeInfo.
class Object
{
public:
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    Object(Object&&) = default;
    Object& operator=(Object&&) = default;
    virtual ~Object() = default;

    /// The object's JSON text (relaxed extended JSON, "_t" first). Throws when the dynamic type
    /// is not registered or holds what JSON cannot carry.
    [[nodiscard]] virtual std::string ToString() const;

protected:
    Object() = default;
};

}  // namespace Vyr
