#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/errors/CollectionErrors.h"

namespace Vyr
{

/// A one-to-one map readable both ways. Every key and every value occurs at most once; an Add
/// that would break that (or has a null key or value) does nothing.
template <typename K, typename V>
class DoubleMap
{
public:
    DoubleMap() = default;
    explicit DoubleMap(std::size_t capacity) : kv(capacity), vk(capacity) {}

    void Add(const K& key, const V& value)
    {
        if (CollectionErrors::IsNull(key) || CollectionErrors::IsNull(value) || kv.contains(key) ||
            vk.contains(value))
        {
            return;
        }
        kv.emplace(key, value);
        vk.emplace(value, key);
    }

    /// The value of `key`, or the default value when it is null or absent.
    [[nodiscard]] V GetValueByKey(const K& key) const
    {
        if (CollectionErrors::IsNull(key))
        {
            return V{};
        }
        const auto found = kv.find(key);
        return found == kv.end() ? V{} : found->second;
    }

    /// The key of `value`, or the default value when it is null or absent.
    [[nodiscard]] K GetKeyByValue(const V& value) const
    {
        if (CollectionErrors::IsNull(value))
        {
            return K{};
        }
        const auto found = vk.find(value);
        return found == vk.end() ? K{} : found->second;
    }

    void RemoveByKey(const K& key)
    {
        if (CollectionErrors::IsNull(key))
        {
            return;
        }
        const auto found = kv.find(key);
        if (found != kv.end())
        {
            vk.erase(found->second);
            kv.erase(found);
        }
    }

    void RemoveByValue(const V& value)
    {
        if (CollectionErrors::IsNull(value))
        {
            return;
        }
        const auto found = vk.find(value);
        if (found != vk.end())
        {
            kv.erase(found->second);
            vk.erase(found);
        }
    }

    [[nodiscard]] std::vector<K> Keys() const
    {
        std::vector<K> keys;
        keys.reserve(kv.size());
        for (const auto& entry : kv)
        {
            keys.push_back(entry.first);
        }
        return keys;
    }

    [[nodiscard]] std::vector<V> Values() const
    {
        std::vector<V> values;
        values.reserve(vk.size());
        for (const auto& entry : vk)
        {
            values.push_back(entry.first);
        }
        return values;
    }

    /// Calls `action` with each key and its value; a null action does nothing.
    void ForEach(const std::function<void(const K&, const V&)>& action) const
    {
        if (!action)
        {
            return;
        }
        for (const auto& [key, value] : kv)
        {
            action(key, value);
        }
    }

    [[nodiscard]] bool ContainsKey(const K& key) const
    {
        return !CollectionErrors::IsNull(key) && kv.contains(key);
    }
    [[nodiscard]] bool ContainsValue(const V& value) const
    {
        return !CollectionErrors::IsNull(value) && vk.contains(value);
    }
    /// Whether the key is present and the value is present, each on its own: they need not be a pair.
    [[nodiscard]] bool Contains(const K& key, const V& value) const
    {
        return ContainsKey(key) && ContainsValue(value);
    }

    void Clear()
    {
        kv.clear();
        vk.clear();
    }

private:
    std::unordered_map<K, V> kv;
    std::unordered_map<V, K> vk;
};

}  // namespace Vyr
