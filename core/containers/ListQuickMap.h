#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Vyr
{

/// A std::unordered_map from a key to a list of values, with a flat map from a sub-key to its
/// value. Lists stay when they become empty.
template <typename T, typename M, typename N>
class ListQuickMap : public std::unordered_map<T, std::vector<N>>
{
public:
    ListQuickMap() = default;
    explicit ListQuickMap(std::size_t capacity) : std::unordered_map<T, std::vector<N>>(capacity) {}

    /// Appends n to t's list and records m's value as n.
    void Add(const T& t, const M& m, const N& n)
    {
        (*this)[t].push_back(n);
        allKv[m] = n;
    }

    /// t's list, made and stored when absent.
    std::vector<N>& GetOrAddList(const T& t) { return (*this)[t]; }

    /// t's list, or null.
    [[nodiscard]] std::vector<N>* TryGetList(const T& t) noexcept
    {
        const auto found = this->find(t);
        return found == this->end() ? nullptr : &found->second;
    }

    [[nodiscard]] int AllCount() const noexcept { return static_cast<int>(allKv.size()); }
    [[nodiscard]] bool ContainsKeyInAll(const M& m) const { return allKv.contains(m); }

    /// The value of m; false (n the default value) when absent.
    bool TryGetValueInAll(const M& m, N& n) const
    {
        const auto found = allKv.find(m);
        n = found == allKv.end() ? N{} : found->second;
        return found != allKv.end();
    }

    /// The value of m, or the default value.
    [[nodiscard]] N GetValueInAll(const M& m) const
    {
        const auto found = allKv.find(m);
        return found == allKv.end() ? N{} : found->second;
    }

    /// Removes the first occurrence of m's value from every list (lists stay, even when empty)
    /// and m itself; false when m is unknown.
    bool Remove(const M& m)
    {
        const auto found = allKv.find(m);
        if (found == allKv.end())
        {
            return false;
        }
        for (auto& entry : *this)
        {
            auto& list = entry.second;
            const auto value = std::find(list.begin(), list.end(), found->second);
            if (value != list.end())
            {
                list.erase(value);
            }
        }
        allKv.erase(found);
        return true;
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

private:
    std::unordered_map<M, N> allKv;
};

}  // namespace Vyr
