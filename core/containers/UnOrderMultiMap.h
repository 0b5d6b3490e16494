#pragma once

#include <unordered_map>
#include <vector>

#include "core/containers/MultiValueMap.h"

namespace Vyr
{

/// A std::unordered_map from a key to a list of values, duplicates kept; key order is undefined.
/// A key goes away with its last value.
template <typename T, typename K>
class UnOrderMultiMap : public CollectionDetail::MultiValueMap<std::unordered_map<T, std::vector<K>>>
{
public:
    using CollectionDetail::MultiValueMap<std::unordered_map<T, std::vector<K>>>::GetAll;
    using CollectionDetail::MultiValueMap<std::unordered_map<T, std::vector<K>>>::GetOne;

    /// The stored list of t, or null when t is absent.
    [[nodiscard]] std::vector<K>* operator[](const T& t) noexcept { return this->Find(t); }
};

}  // namespace Vyr
