#pragma once

#include <algorithm>
#include <vector>

#include "core/containers/PooledContainer.h"

namespace Vyr::CollectionDetail
{

/// How a multi-valued map reaches and makes the collection stored under a key: directly, or
/// through the handle of a pooled container.
template <typename Values>
struct StoredValues
{
    using Collection = Values;
    static Collection& Get(Values& values) noexcept { return values; }
    static const Collection& Get(const Values& values) noexcept { return values; }
    static Values Make() { return Values{}; }
};

template <typename Container>
struct StoredValues<PooledContainer<Container>>
{
    using Collection = Container;
    static Collection& Get(PooledContainer<Container>& values) noexcept { return *values; }
    static const Collection& Get(const PooledContainer<Container>& values) noexcept { return *values; }
    static PooledContainer<Container> Make() { return PooledContainer<Container>::Fetch(); }
};

/// The operations the list and set maps share, over a std::map or std::unordered_map whose values
/// are lists (duplicates kept, first equal one removed) or sets. A key goes away with its last
/// value, removed through Remove.
template <typename Map>
class MultiValueMap : public Map
{
    using Stored = StoredValues<typename Map::mapped_type>;
    using Collection = typename Stored::Collection;

public:
    using Key = typename Map::key_type;
    using Value = typename Collection::value_type;

    void Add(const Key& t, const Value& k)
    {
        auto found = this->find(t);
        if (found == this->end())
        {
            found = this->emplace(t, Stored::Make()).first;
        }
        Collection& values = Stored::Get(found->second);
        if constexpr (IsList)
        {
            values.push_back(k);
        }
        else
        {
            values.insert(k);
        }
    }

    /// Removes k under t (the first equal one from a list); false when it is not there.
    bool Remove(const Key& t, const Value& k)
    {
        const auto found = this->find(t);
        if (found == this->end())
        {
            return false;
        }
        Collection& values = Stored::Get(found->second);
        if constexpr (IsList)
        {
            const auto value = std::find(values.begin(), values.end(), k);
            if (value == values.end())
            {
                return false;
            }
            values.erase(value);
        }
        else if (values.erase(k) == 0)
        {
            return false;
        }
        if (values.empty())
        {
            this->erase(found);
        }
        return true;
    }

    [[nodiscard]] bool Contains(const Key& t, const Value& k) const
    {
        const auto found = this->find(t);
        if (found == this->end())
        {
            return false;
        }
        const Collection& values = Stored::Get(found->second);
        if constexpr (IsList)
        {
            return std::find(values.begin(), values.end(), k) != values.end();
        }
        else
        {
            return values.contains(k);
        }
    }

    /// The number of keys.
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(this->size()); }

protected:
    static constexpr bool IsList = requires(Collection & values, const Value& k) { values.push_back(k); };

    /// A copy of t's values in their enumeration order; empty when t is absent.
    [[nodiscard]] std::vector<Value> GetAll(const Key& t) const
    {
        const auto found = this->find(t);
        if (found == this->end())
        {
            return {};
        }
        const Collection& values = Stored::Get(found->second);
        return std::vector<Value>(values.begin(), values.end());
    }

    /// t's first value in enumeration order, or the default value when t is absent or empty.
    [[nodiscard]] Value GetOne(const Key& t) const
    {
        const auto found = this->find(t);
        if (found == this->end() || Stored::Get(found->second).empty())
        {
            return Value{};
        }
        return *Stored::Get(found->second).begin();
    }

    /// The collection stored under t, or null.
    [[nodiscard]] Collection* Find(const Key& t) noexcept
    {
        const auto found = this->find(t);
        return found == this->end() ? nullptr : &Stored::Get(found->second);
    }
};

}  // namespace Vyr::CollectionDetail
