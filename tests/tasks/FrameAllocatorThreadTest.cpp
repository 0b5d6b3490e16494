#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tasks/detail/FrameAllocator.h"

namespace Vyr
{
namespace
{

// A block taken on one thread and freed on another joins the second thread's cache, and each
// thread's cache goes back to the allocator when the thread ends (LeakSanitizer and
// ThreadSanitizer watch both).
TEST(FrameAllocatorThreadTest, BlocksFreedOnAnotherThreadJoinThatThreadsCache)
{
    constexpr std::size_t Size = 200;
    std::vector<void*> blocks;
    std::thread producer(
        [&blocks]
        {
            for (int i = 0; i < 64; ++i)
            {
                blocks.push_back(FrameAllocator::Allocate(Size));
            }
            // A few stay cached on this thread until it ends.
            FrameAllocator::Deallocate(FrameAllocator::Allocate(Size), Size);
        });
    producer.join();

    void* reused = nullptr;
    std::thread consumer(
        [&blocks, &reused]
        {
            for (void* block : blocks)
            {
                FrameAllocator::Deallocate(block, Size);
            }
            reused = FrameAllocator::Allocate(Size);
            FrameAllocator::Deallocate(reused, Size);
        });
    consumer.join();
    EXPECT_EQ(reused, blocks.back()) << "served from the consumer's cache, last freed first";
}

}  // namespace
}  // namespace Vyr
