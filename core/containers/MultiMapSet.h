#pragma once

#include <map>
#include <unordered_set>

#include "core/containers/MultiValueMap.h"

namespace Vyr
{

/// A std::map from a key to a set of values; keys enumerate in ascending order. A key goes away
/// with its last value.
template <typename T, typename K>
class MultiMapSet : public CollectionDetail::MultiValueMap<std::map<T, std::unordered_set<K>>>
{
public:
    using CollectionDetail::MultiValueMap<std::map<T, std::unordered_set<K>>>::GetAll;
    using CollectionDetail::MultiValueMap<std::map<T, std::unordered_set<K>>>::GetOne;

    /// What every absent key reads as; shared like MultiMap's.
    std::unordered_set<K> Empty;

    /// The stored set of t, or the shared Empty set.
    [[nodiscard]] std::unordered_set<K>& operator[](const T& t)
    {
        std::unordered_set<K>* set = this->Find(t);
        return set != nullptr ? *set : Empty;
    }
};

}  // namespace Vyr
