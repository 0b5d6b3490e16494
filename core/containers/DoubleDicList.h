#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/errors/CollectionErrors.h"

namespace Vyr
{

/// A map that remembers the order its keys were first added in.
template <typename K, typename V>
class DoubleDicList
{
public:
    /// Adds the pair at the end; does nothing when the key is present.
    void Add(const K& key, const V& value)
    {
        if (kv.emplace(key, value).second)
        {
            listk.push_back(key);
        }
    }

    /// Replaces the value of a present key, keeping its place; otherwise adds.
    void Set(const K& key, const V& value)
    {
        const auto found = kv.find(key);
        if (found != kv.end())
        {
            found->second = value;
            return;
        }
        Add(key, value);
    }

    void Remove(const K& key)
    {
        if (kv.erase(key) == 0)
        {
            return;
        }
        const auto position = std::find(listk.begin(), listk.end(), key);
        if (position != listk.end())
        {
            listk.erase(position);
        }
    }

    /// The value of `key`; throws KeyNotFoundException when absent.
    [[nodiscard]] V& operator[](const K& key) { return FindOrThrow(kv, key)->second; }
    [[nodiscard]] const V& operator[](const K& key) const { return FindOrThrow(kv, key)->second; }

    /// The value of `key`, or the default value when absent.
    [[nodiscard]] V TryGetValue(const K& key) const
    {
        const auto found = kv.find(key);
        return found == kv.end() ? V{} : found->second;
    }

    [[nodiscard]] bool ContainsKey(const K& key) const
    {
        return !CollectionErrors::IsNull(key) && kv.contains(key);
    }
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(kv.size()); }

    /// The keys in the order they were added.
    [[nodiscard]] const std::vector<K>& Keys() const noexcept { return listk; }

    /// The i-th key (in the order of adding) with its value; throws ArgumentOutOfRangeException
    /// for an index outside the keys.
    [[nodiscard]] std::pair<K, V> IndexAt(int i) const
    {
        if (i < 0 || static_cast<std::size_t>(i) >= listk.size())
        {
            CollectionErrors::ThrowIndexOutOfRange();
        }
        const K& key = listk[static_cast<std::size_t>(i)];
        return {key, kv.at(key)};
    }

    void Clear()
    {
        kv.clear();
        listk.clear();
    }

private:
    template <typename Map>
    static auto FindOrThrow(Map& map, const K& key)
    {
        const auto found = map.find(key);
        if (found == map.end())
        {
            CollectionErrors::ThrowKeyNotFound(key);
        }
        return found;
    }

    std::unordered_map<K, V> kv;
    std::vector<K> listk;
};

}  // namespace Vyr
