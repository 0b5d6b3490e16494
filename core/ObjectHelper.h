/*
 * Swaps two values, preferring a type's own swap, found by argument-dependent lookup, over
 * std::swap.
 */
#pragma once

#include <utility>

namespace Vyr
{

class ObjectHelper
{
public:
    ObjectHelper() = delete;

    template <typename T>
    static void Swap(T& t1, T& t2) noexcept(std::is_nothrow_swappable_v<T>)
    {
        using std::swap;
        swap(t1, t2);
    }
};

}  // namespace Vyr
