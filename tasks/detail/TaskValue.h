#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Vyr::Detail
{

/// Where a task keeps its value. The task's state already tells whether a value is there, so a
/// value with nothing to destroy is kept as bare storage: storing it is one store, and dropping it
/// (when the task goes back to its pool, or faults after all) costs nothing. Any other value
/// lives in a `std::optional`, which destroys it when dropped.
template <typename T, bool = std::is_trivially_destructible_v<T>>
class TaskValue
{
public:
    template <typename U>
    void emplace(U&& value)
    {
        value_.emplace(std::forward<U>(value));
    }
    void reset() noexcept { value_.reset(); }
    [[nodiscard]] T& operator*() noexcept { return *value_; }

private:
    std::optional<T> value_;
};

template <typename T>
class TaskValue<T, true>
{
public:
    // Leaves the storage uninitialised: nothing reads it before a value is stored.
    TaskValue() noexcept {}  // NOLINT(modernize-use-equals-default,cppcoreguidelines-pro-type-member-init)

    template <typename U>
    void emplace(U&& value)
    {
        // The union is this storage's whole point: the task's state says which member is live.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
        std::construct_at(&value_, std::forward<U>(value));
    }
    void reset() noexcept {}
    [[nodiscard]] T& operator*() noexcept
    {
        return value_;  // NOLINT(cppcoreguidelines-pro-type-union-access): see emplace
    }

private:
    union
    {
        T value_;
    };
};

}  // namespace Vyr::Detail
