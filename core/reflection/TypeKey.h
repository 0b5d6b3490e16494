#pragma once

#include <atomic>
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

namespace TypeKeyDetail
{

/// The key of T once a module asked for it, 0 before. Any thread may store it first: they all
/// store the same key, so relaxed order is enough.
template <typename T>
inline std::atomic<TypeKey::Value> known{0};

// Out of line, so the inline part of `TypeKeyOf` is a load and a test, small enough to inline
// into every per-type table access without crowding out other inlining.
template <typename T>
[[gnu::noinline, gnu::cold]] TypeKey::Value Find()
{
    const TypeKey::Value key = TypeKey::Of(typeid(T));
    known<T>.store(key, std::memory_order_relaxed);
    return key;
}

}  // namespace TypeKeyDetail

/// The key of T, found once per module.
template <typename T>
[[nodiscard]] TypeKey::Value TypeKeyOf()
{
    const TypeKey::Value key = TypeKeyDetail::known<T>.load(std::memory_order_relaxed);
    if (key == 0) [[unlikely]]
    {
        return TypeKeyDetail::Find<T>();
    }
    return key;
}

}  // namespace Vyr
