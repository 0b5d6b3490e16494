#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>

#include "runtime/entities/EntityTable.h"

namespace Vyr
{
namespace
{

// The table only stores the pointers; these stand for entities.
std::array<int, 64> things{};

Entity* Thing(std::size_t index)
{
    return reinterpret_cast<Entity*>(
        &things.at(index));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

TEST(EntityTableTest, FindsAddsAndRemovesLikeAMapBelowAndAboveItsIndexedSize)
{
    // Grows past the size from which it keeps a hash index, removes from the front, the middle
    // and the back (each removal moves the last entry), and checks every key against a map.
    EntityTable<std::int64_t> table;
    std::map<std::int64_t, Entity*> expected;
    const auto agrees = [&]
    {
        ASSERT_EQ(table.size(), expected.size());
        for (std::int64_t key = -5; key < 70; ++key)
        {
            auto* const found = table.find(key);
            const auto wanted = expected.find(key);
            if (wanted == expected.end())
            {
                ASSERT_EQ(found, table.end()) << key;
                ASSERT_FALSE(table.contains(key)) << key;
            }
            else
            {
                ASSERT_NE(found, table.end()) << key;
                ASSERT_EQ(found->second, wanted->second) << key;
            }
        }
    };
    for (std::size_t round = 0; round < 2; ++round)
    {
        for (std::int64_t key = 0; key < 40; ++key)
        {
            const auto [at, added] = table.try_emplace(key, Thing(static_cast<std::size_t>(key)));
            ASSERT_TRUE(added);
            ASSERT_EQ(at->first, key);
            expected.emplace(key, Thing(static_cast<std::size_t>(key)));
            EXPECT_FALSE(table.try_emplace(key, Thing(63)).second);
        }
        agrees();
        for (const std::int64_t key : {0, 39, 17, 16, 15, 1, 38, 20})
        {
            table.erase(table.find(key));
            expected.erase(key);
            agrees();
        }
        while (table.size() > 3)
        {
            expected.erase(table.begin()->first);
            table.erase(table.begin());
        }
        agrees();
        table.clear();
        expected.clear();
        agrees();
    }
}

}  // namespace
}  // namespace Vyr
