/*
 * Checks which coroutine frames and raw blocks are served from a cache and which reach global
 * `operator new`. The counting allocator included here replaces the global one for the whole
 * program, so the difference between two readings of `globalAllocations` is the number of heap
 * requests made in between, whoever made them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "tasks/VyrTaskHelper.h"
#include "tasks/detail/FrameAllocator.h"
#include "tests/tasks/CountingAllocator.h"

namespace Vyr
{
namespace
{

VyrTask AwaitLater(VyrTask gate)
{
    co_await gate;
}

VyrTaskT<int> Nested(int depth)
{
    if (depth == 0)
    {
        co_return 0;
    }
    // `Nested(10)` has eleven frames alive at once when depth 0 is reached, so the cache has to
    // hold that many blocks for a later run to allocate nothing.
    co_return 1 + co_await Nested(depth - 1);
}

// Allocations made by `operation` on its third run, once pools and caches are warm.
template <typename Operation>
std::size_t SteadyStateAllocations(Operation operation)
{
    operation();
    operation();
    const std::size_t before = Testing::globalAllocations;
    operation();
    return Testing::globalAllocations - before;
}

TEST(FrameAllocatorTest, FreedBlockIsHandedOutAgainForItsSizeClass)
{
    // 100 bytes round up to 128, which is four steps of the granularity. The block requested below
    // as 128 bytes is later freed as 100, which works because both sizes select the same class.
    void* first = FrameAllocator::Allocate(100);
    FrameAllocator::Deallocate(first, 100);
    void* again = FrameAllocator::Allocate(FrameAllocator::Granularity * 4);
    EXPECT_EQ(again, first) << "100 and 128 bytes share a class";
    void* other = FrameAllocator::Allocate(100);
    EXPECT_NE(other, again);
    FrameAllocator::Deallocate(again, 100);
    FrameAllocator::Deallocate(other, 100);
}

TEST(FrameAllocatorTest, LargeBlocksGoToTheGlobalAllocator)
{
    // One byte above the cached maximum. The second request reaches the global allocator even
    // though a block of that size was just freed, hence the count of 2.
    const std::size_t size = FrameAllocator::MaxCachedSize + 1;
    const std::size_t before = Testing::globalAllocations;
    void* block = FrameAllocator::Allocate(size);
    FrameAllocator::Deallocate(block, size);
    void* next = FrameAllocator::Allocate(size);
    FrameAllocator::Deallocate(next, size);
    EXPECT_EQ(Testing::globalAllocations - before, 2U);
}

TEST(FrameAllocatorTest, SteadyStateAwaitAllocatesNothing)
{
    EXPECT_EQ(SteadyStateAllocations(
                  []
                  {
                      const VyrTask gate = VyrTask::Create(true);
                      const VyrTask waiter = AwaitLater(gate);
                      gate.SetResult();
                      waiter.GetResult();
                  }),
              0U);
}

TEST(FrameAllocatorTest, SteadyStateNestedCallsAllocateNothing)
{
    EXPECT_EQ(SteadyStateAllocations([] { EXPECT_EQ(Nested(10).GetResult(), 10); }), 0U);
}

TEST(FrameAllocatorTest, SteadyStateWaitAllAllocatesNothing)
{
    std::vector<VyrTask> tasks;
    // `clear` keeps this capacity, so refilling the vector adds no allocation of its own to the
    // measured run.
    tasks.reserve(20);
    EXPECT_EQ(SteadyStateAllocations(
                  [&tasks]
                  {
                      tasks.clear();
                      for (int i = 0; i < 20; ++i)
                      {
                          tasks.push_back(VyrTask::Create(true));
                      }
                      const VyrTask all = VyrTaskHelper::WaitAll(tasks);
                      for (const VyrTask& task : tasks)
                      {
                          task.SetResult();
                      }
                      all.GetResult();
                  }),
              0U);
}

}  // namespace
}  // namespace Vyr
