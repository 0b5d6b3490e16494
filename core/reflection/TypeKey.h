#pragma once

#include <cstdint>
#include <typeindex>
#include <typeinfo>

namespace Vyr
{

/// A small integer for a C++ type, the same in every module of the process, for per-type tables
/// that must not hash the type's mangled name on every lookup (which `std::type_index` does).
/// The first request for a type, from any module, hashes its name once under a lock and hands
/// out the next integer; `TypeKeyOf<T>()` then keeps the answer in a static of its own, so a
/// lookup by a type known at compile time is a load. Two types are given the same key exactly
/// when their `std::type_info` objects compare equal. Keys start at 1; 0 is never a key.
class TypeKey
{
public:
    using Value = std::uint32_t;

    TypeKey() = delete;

    /// The key of the type `type` describes. Safe from any thread.
    [[nodiscard]] static Value Of(const std::type_info& type);
    [[nodiscard]] static Value Of(std::type_index type);
};

/// The key of T, found once per module.
template <typename T>
[[nodiscard]] TypeKey::Value TypeKeyOf()
{
    static const TypeKey::Value key = TypeKey::Of(typeid(T));
    return key;
}

}  // namespace Vyr
