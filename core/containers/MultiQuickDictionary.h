#pragma once

#include <functional>
#include <unordered_map>

#include "core/containers/MultiDictionary.h"

namespace Vyr
{

/// A MultiDictionary that also keeps every sub-key in one flat map for look-up without the outer
/// key. The flat map keeps the latest value added for a sub-key under any outer key, and loses
/// the sub-key as soon as it is removed under any of them.
template <typename T, typename M, typename N>
class MultiQuickDictionary : public MultiDictionary<T, M, N>
{
public:
    void Add(const T& t, const M& m, const N& n)
    {
        MultiDictionary<T, M, N>::Add(t, m, n);
        allKv[m] = n;
    }

    bool Remove(const T& t, const M& m)
    {
        if (!MultiDictionary<T, M, N>::Remove(t, m))
        {
            return false;
        }
        allKv.erase(m);
        return true;
    }

    /// The value of m in the flat map; false (n the default value) when absent.
    bool TryGetValueInAll(const M& m, N& n) const
    {
        const auto found = allKv.find(m);
        n = found == allKv.end() ? N{} : found->second;
        return found != allKv.end();
    }

    void ClearAll()
    {
        for (auto& entry : *this)
        {
            entry.second.clear();
        }
        allKv.clear();
        this->clear();
    }

    /// Calls `action` with each sub-key and value of the flat map; a null action does nothing.
    void ForEach(const std::function<void(const M&, const N&)>& action) const
    {
        if (!action)
        {
            return;
        }
        for (const auto& [m, n] : allKv)
        {
            action(m, n);
        }
    }

private:
    std::unordered_map<M, N> allKv;
};

}  // namespace Vyr
