#pragma once

#include <map>
#include <vector>

#include "core/containers/MultiValueMap.h"

namespace Vyr
{

/// A std::map from a key to a list of values, duplicates kept; keys enumerate in ascending order.
/// A key goes away with its last value.
template <typename T, typename K>
class MultiMap : public CollectionDetail::MultiValueMap<std::map<T, std::vector<K>>>
{
public:
    using CollectionDetail::MultiValueMap<std::map<T, std::vector<K>>>::GetAll;
    using CollectionDetail::MultiValueMap<std::map<T, std::vector<K>>>::GetOne;

    /// What every absent key reads as. It is shared: what a caller adds to it shows in every
    /// later miss, and never in the map.
    std::vector<K> Empty;

    /// The stored list of t, or the shared Empty list.
    [[nodiscard]] std::vector<K>& operator[](const T& t)
    {
        std::vector<K>* list = this->Find(t);
        return list != nullptr ? *list : Empty;
    }
};

}  // namespace Vyr
