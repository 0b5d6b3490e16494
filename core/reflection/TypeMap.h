#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/TypeInfo.h"

namespace Vyr
{

/// Types by full name that remembers the order names were first added in: passes over the
/// types of several modules (event handler registration, for one) must see them in module order.
/// Setting a name again replaces its type in place.
class TypeMap
{
public:
    using Entry = std::pair<std::string_view, const TypeInfo*>;

    void Set(const TypeInfo& type)
    {
        const auto [found, added] = index_.try_emplace(type.FullName(), entries_.size());
        if (added)
        {
            entries_.emplace_back(type.FullName(), &type);
        }
        else
        {
            entries_[found->second].second = &type;
        }
    }

    [[nodiscard]] const TypeInfo* Find(std::string_view fullName) const noexcept
    {
        const auto found = index_.find(fullName);
        return found == index_.end() ? nullptr : entries_[found->second].second;
    }

    /// The type of that name; throws KeyNotFoundException when absent.
    [[nodiscard]] const TypeInfo& At(std::string_view fullName) const
    {
        const auto* type = Find(fullName);
        if (type == nullptr)
        {
            throw KeyNotFoundException("The given key '" + std::string(fullName) +
                                       "' was not present in the dictionary.");
        }
        return *type;
    }

    [[nodiscard]] bool Contains(std::string_view fullName) const noexcept
    {
        return index_.contains(fullName);
    }
    [[nodiscard]] std::size_t Size() const noexcept { return entries_.size(); }
    [[nodiscard]] bool Empty() const noexcept { return entries_.empty(); }
    void Clear() noexcept
    {
        entries_.clear();
        index_.clear();
    }

    [[nodiscard]] auto begin() const noexcept { return entries_.begin(); }
    [[nodiscard]] auto end() const noexcept { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace Vyr
