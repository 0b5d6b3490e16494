#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vyr
{

class Entity;

/// Entities by key, as an entity keeps its children (by id) and its components (by type key).
///
/// Most entities own a few members, so the entries lie in one array searched in order: adding,
/// finding and removing touch a cache line or two and hash nothing. A table that grows past
/// `IndexedFrom` entries also keeps a hash index from key to position, so a scene with thousands
/// of children finds one at once. Entries keep the order in which they were added, except that a
/// removal moves the last entry into the gap. Emptying a table keeps its capacity, so a pooled
/// table that has grown once allocates nothing more.
template <typename Key>
class EntityTable
{
public:
    using value_type = std::pair<Key, Entity*>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    /// From this many entries on, a look-up goes through the hash index.
    static constexpr std::size_t IndexedFrom = 16;

    [[nodiscard]] iterator begin() noexcept { return entries.data(); }
    [[nodiscard]] iterator end() noexcept { return entries.data() + entries.size(); }
    [[nodiscard]] const_iterator begin() const noexcept { return entries.data(); }
    [[nodiscard]] const_iterator end() const noexcept { return entries.data() + entries.size(); }
    [[nodiscard]] std::size_t size() const noexcept { return entries.size(); }
    [[nodiscard]] bool empty() const noexcept { return entries.empty(); }

    [[nodiscard]] iterator find(Key key) noexcept { return begin() + Position(key); }
    [[nodiscard]] const_iterator find(Key key) const noexcept { return begin() + Position(key); }
    [[nodiscard]] bool contains(Key key) const noexcept { return Position(key) != entries.size(); }

    /// Adds the entry unless the key is taken; the iterator points at the entry of the key. Always
    /// inline, as removing: every creation and disposal of an entity makes one, and the common
    /// case is a few compares and stores.
    [[gnu::always_inline]] std::pair<iterator, bool> try_emplace(Key key, Entity* entity)
    {
        const std::size_t found = Position(key);
        if (found != entries.size())
        {
            return {begin() + found, false};
        }
        // The common case stays inline: a small table with room for one more.
        if (!index.empty() || entries.size() + 1 >= IndexedFrom || entries.size() == entries.capacity())
            [[unlikely]]
        {
            return {Add(key, entity), true};
        }
        // Room was checked just above; saying so spares the push a growth path of its own, which
        // would make the inline path save and restore registers for it.
        if (entries.size() == entries.capacity())
        {
            __builtin_unreachable();
        }
        entries.emplace_back(key, entity);
        return {end() - 1, true};
    }

    /// Removes the entry `at` points to; the last entry takes its place.
    [[gnu::always_inline]] void erase(const_iterator at) noexcept
    {
        const auto position = static_cast<std::size_t>(at - begin());
        const Key key = at->first;
        if (position + 1 != entries.size())
        {
            entries[position] = entries.back();
            if (!index.empty())
            {
                index[entries[position].first] = static_cast<std::uint32_t>(position);
            }
        }
        entries.pop_back();
        if (!index.empty())
        {
            index.erase(key);
        }
    }

    void clear() noexcept
    {
        entries.clear();
        index.clear();
    }

private:
    /// The position of the key's entry, or `size()` when there is none.
    [[nodiscard]] std::size_t Position(Key key) const noexcept
    {
        if (!index.empty()) [[unlikely]]
        {
            return IndexedPosition(key);
        }
        std::size_t position = 0;
        while (position != entries.size() && entries[position].first != key)
        {
            ++position;
        }
        return position;
    }

    [[gnu::noinline]] std::size_t IndexedPosition(Key key) const noexcept
    {
        const auto found = index.find(key);
        return found == index.end() ? entries.size() : found->second;
    }

    /// Adds an entry whose key is free, growing the array or keeping the index.
    [[gnu::noinline]] iterator Add(Key key, Entity* entity)
    {
        entries.emplace_back(key, entity);
        try
        {
            if (!index.empty())
            {
                index.emplace(key, static_cast<std::uint32_t>(entries.size() - 1));
            }
            else if (entries.size() == IndexedFrom)
            {
                BuildIndex();
            }
        }
        catch (...)
        {
            entries.pop_back();
            index.erase(key);
            throw;
        }
        return end() - 1;
    }

    void BuildIndex()
    {
        index.reserve(entries.size() * 2);
        for (std::size_t position = 0; position < entries.size(); ++position)
        {
            index.emplace(entries[position].first, static_cast<std::uint32_t>(position));
        }
    }

    std::vector<value_type> entries;
    absl::flat_hash_map<Key, std::uint32_t> index;
};

}  // namespace Vyr
