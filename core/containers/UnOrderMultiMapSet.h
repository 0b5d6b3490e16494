#pragma once

#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "core/containers/MultiValueMap.h"

namespace Vyr
{

/// A std::unordered_map from a key to a set of values. A key goes away with its last value.
template <typename T, typename K>
class UnOrderMultiMapSet
    : public CollectionDetail::MultiValueMap<std::unordered_map<T, std::unordered_set<K>>>
{
public:
    /// The stored set of t; for an absent key an empty set that is not stored (the key stays
    /// absent, and what is added to it is not kept: the next miss empties it again).
    [[nodiscard]] std::unordered_set<K>& operator[](const T& t)
    {
        if (std::unordered_set<K>* set = this->Find(t))
        {
            return *set;
        }
        detached_.clear();
        return detached_;
    }

    /// The number of values over all keys (not the number of keys, which size() gives).
    [[nodiscard]] int Count() const noexcept
    {
        return std::accumulate(this->begin(), this->end(), 0,
                               [](int total, const auto& entry)
                               { return total + static_cast<int>(entry.second.size()); });
    }

private:
    std::unordered_set<K> detached_;
};

}  // namespace Vyr
