#pragma once

#include <algorithm>
#include <unordered_map>

#include "core/errors/CollectionErrors.h"

namespace Vyr
{

/// A std::unordered_map from a key to an inner map of sub-keys to values. A key goes away with
/// its last sub-key.
template <typename T, typename M, typename N>
class MultiDictionary : public std::unordered_map<T, std::unordered_map<M, N>>
{
public:
    using InnerMap = std::unordered_map<M, N>;

    /// The inner map of t, or null.
    [[nodiscard]] InnerMap* TryGetDic(const T& t) noexcept
    {
        const auto found = this->find(t);
        return found == this->end() ? nullptr : &found->second;
    }

    /// The value under t and m; false (n the default value) when either is absent.
    bool TryGetValue(const T& t, const M& m, N& n) const
    {
        n = N{};
        const auto found = this->find(t);
        if (found == this->end())
        {
            return false;
        }
        const auto value = found->second.find(m);
        if (value == found->second.end())
        {
            return false;
        }
        n = value->second;
        return true;
    }

    /// Adds m with n under t; throws ArgumentException when t already has m.
    void Add(const T& t, const M& m, const N& n)
    {
        InnerMap& inner = (*this)[t];
        if (!inner.emplace(m, n).second)
        {
            CollectionErrors::ThrowDuplicateKey(m);
        }
    }

    /// Removes m under t; false when it is not there.
    bool Remove(const T& t, const M& m)
    {
        const auto found = this->find(t);
        if (found == this->end() || found->second.erase(m) == 0)
        {
            return false;
        }
        if (found->second.empty())
        {
            this->erase(found);
        }
        return true;
    }

    [[nodiscard]] bool ContainSubKey(const T& t, const M& m) const
    {
        const auto found = this->find(t);
        return found != this->end() && found->second.contains(m);
    }

    /// Whether t has the sub-key m and the value n is stored anywhere under t, not necessarily
    /// under m.
    [[nodiscard]] bool ContainValue(const T& t, const M& m, const N& n) const
    {
        const auto found = this->find(t);
        if (found == this->end() || !found->second.contains(m))
        {
            return false;
        }
        return std::any_of(found->second.begin(), found->second.end(),
                           [&n](const auto& entry) { return entry.second == n; });
    }
};

}  // namespace Vyr
