/*
 * Checks the handles that lend pooled lists and sets: Create takes an idle container or makes one,
 * and Dispose or the end of the handle's life gives it back empty. The fixture's pool is counted
 * per container type to prove that each container returns exactly once, also after moves and
 * exceptions. A last test without the fixture covers use with no pool registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <utility>

#include "core/ObjectPool.h"
#include "core/containers/HashSetComponent.h"
#include "core/containers/ListComponent.h"

namespace Vyr
{
namespace
{

class PooledContainerTest : public testing::Test
{
protected:
    void SetUp() override { pool.Register(); }
    void TearDown() override { pool.Destroy(); }

    template <typename T>
    [[nodiscard]] std::size_t Idle() const
    {
        // The type itself is the pool's lookup key, so each component type is counted separately.
        return pool.Count(typeid(T));
    }

    ObjectPool pool;
};

TEST_F(PooledContainerTest, DisposedListComesBackEmptyWithItsCapacity)
{
    // Holds the address beyond the handle's scope for comparison only.
    const ListComponent<int>* first = nullptr;
    std::size_t capacity = 0;
    {
        auto list = ListComponent<int>::Create();
        EXPECT_TRUE(list->empty());
        list->assign({1, 2, 3});
        list->reserve(64);
        first = list.Get();
        // Read back instead of assuming 64, because reserve may allocate more.
        capacity = list->capacity();
    }
    EXPECT_EQ(Idle<ListComponent<int>>(), 1U);

    const auto again = ListComponent<int>::Create();
    EXPECT_EQ(again.Get(), first);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->capacity(), capacity);
    EXPECT_EQ(Idle<ListComponent<int>>(), 0U);
}

TEST_F(PooledContainerTest, EachElementTypeHasItsOwnQueue)
{
    // The temporary handle dies at the end of this statement, so the list is already idle on the
    // next line.
    ListComponent<int>::Create()->push_back(1);
    EXPECT_EQ(Idle<ListComponent<int>>(), 1U);
    EXPECT_EQ(Idle<ListComponent<std::string>>(), 0U);
    const auto strings = ListComponent<std::string>::Create();
    EXPECT_TRUE(strings->empty());
    EXPECT_EQ(Idle<ListComponent<int>>(), 1U);
}

TEST_F(PooledContainerTest, DisposeReturnsOnceAndMovesHandOver)
{
    auto set = HashSetComponent<int>::Create();
    set->insert(4);
    auto moved = std::move(set);
    EXPECT_FALSE(set);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    moved.Dispose();
    moved.Dispose();
    EXPECT_FALSE(moved);
    EXPECT_EQ(Idle<HashSetComponent<int>>(), 1U) << "a second dispose must not pool the set twice";

    auto reused = HashSetComponent<int>::Create();
    EXPECT_TRUE(reused->empty());
    // The pool is empty at this point, so Create makes a second set; the assignment then releases
    // the first, leaving one idle.
    reused = HashSetComponent<int>::Create();  // assigning returns the old one first
    EXPECT_EQ(Idle<HashSetComponent<int>>(), 1U);
}

TEST_F(PooledContainerTest, ScopeExitByExceptionStillReturnsTheList)
{
    EXPECT_THROW(
        {
            auto list = ListComponent<int>::Create();
            list->push_back(1);
            throw std::runtime_error("fail midway");
        },
        std::runtime_error);
    // Stack unwinding destroys the handle, which returns the list.
    EXPECT_EQ(Idle<ListComponent<int>>(), 1U);
}

TEST(PooledContainerWithoutPoolTest, WorksWithoutARegisteredPool)
{
    auto list = ListComponent<int>::Create();
    list->push_back(1);
    list.Dispose();
    EXPECT_FALSE(list);
}

}  // namespace
}  // namespace Vyr
