#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "runtime/timers/TimerAction.h"
#include "runtime/timers/TimerQueue.h"

namespace Vyr
{
namespace
{

// The queue against a sorted reference under a long random mix of pushes, erasures and pops:
// a slot index that goes stale or a sift in the wrong direction shows up as a wrong order.
TEST(TimerQueueTest, RandomMixMatchesASortedReference)
{
    constexpr int TimerCount = 256;
    std::vector<std::unique_ptr<TimerAction>> timers;
    for (int i = 0; i < TimerCount; ++i)
    {
        timers.push_back(std::make_unique<TimerAction>());
        timers.back()->Id = i;
    }
    std::vector<bool> queued(TimerCount, false);
    // (due, order of queueing, id)
    std::set<std::tuple<std::int64_t, int, int>> reference;
    std::vector<std::tuple<std::int64_t, int, int>> entryOf(TimerCount);

    TimerQueue queue;
    std::mt19937 random(12345);
    int sequence = 0;
    for (int step = 0; step < 20000; ++step)
    {
        const auto id = static_cast<int>(random() % TimerCount);
        switch (random() % 3)
        {
            case 0:
                if (!queued[id])
                {
                    // Few distinct due times, so that ties are common.
                    const auto due = static_cast<std::int64_t>(random() % 40);
                    queue.Push(*timers[id], due);
                    entryOf[id] = {due, sequence++, id};
                    reference.insert(entryOf[id]);
                    queued[id] = true;
                }
                break;
            case 1:
                queue.Erase(*timers[id]);  // also when not queued: does nothing
                if (queued[id])
                {
                    reference.erase(entryOf[id]);
                    queued[id] = false;
                }
                break;
            default:
                if (!reference.empty())
                {
                    ASSERT_EQ(queue.MinDue(), std::get<0>(*reference.begin()));
                    const TimerAction& popped = queue.Pop();
                    ASSERT_EQ(popped.Id, std::get<2>(*reference.begin()));
                    queued[std::get<2>(*reference.begin())] = false;
                    reference.erase(reference.begin());
                }
                break;
        }
        ASSERT_EQ(queue.Size(), reference.size());
    }

    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    for (const std::unique_ptr<TimerAction>& timer : timers)
    {
        queue.Erase(*timer);  // every timer is marked as not queued again
    }
    EXPECT_TRUE(queue.Empty());
}

// The same check with the clock moving on: the horizon of the near heap advances, timers cross
// from the far heap, and bursts of due timers leave through PopDue, both as one block and one by
// one. Due times spread past the horizon and ties are common.
TEST(TimerQueueTest, AdvancingClockAndBurstsMatchASortedReference)
{
    constexpr int TimerCount = 512;
    std::vector<std::unique_ptr<TimerAction>> timers;
    for (int i = 0; i < TimerCount; ++i)
    {
        timers.push_back(std::make_unique<TimerAction>());
        timers.back()->Id = i + 1;
    }
    std::vector<bool> queued(TimerCount, false);
    std::set<std::tuple<std::int64_t, int, int>> reference;
    std::vector<std::tuple<std::int64_t, int, int>> entryOf(TimerCount);

    TimerQueue queue;
    std::mt19937 random(777);
    int sequence = 0;
    std::int64_t now = 0;
    std::vector<TimerQueue::DueTimer> due;
    for (int step = 0; step < 20000; ++step)
    {
        const auto index = static_cast<int>(random() % TimerCount);
        switch (random() % 8)
        {
            case 0:
            case 1:
            case 2:
                if (!queued[index])
                {
                    // Mostly soon, sometimes far beyond the horizon, now and then in the past.
                    const std::int64_t spread = random() % 4 == 0 ? 5 * TimerQueue::NearWindow : 60;
                    const std::int64_t dueTime = now - 5 + static_cast<std::int64_t>(random() % spread);
                    queue.Push(*timers[index], dueTime);
                    entryOf[index] = {dueTime, sequence++, index};
                    reference.insert(entryOf[index]);
                    queued[index] = true;
                }
                break;
            case 3:
                queue.Erase(*timers[index]);
                if (queued[index])
                {
                    reference.erase(entryOf[index]);
                    queued[index] = false;
                }
                break;
            case 4:
                now += static_cast<std::int64_t>(random() % 200);
                queue.Advance(now);
                break;
            default:
            {
                due.clear();
                queue.PopDue(now, due);
                std::vector<std::int64_t> expected;
                while (!reference.empty() && std::get<0>(*reference.begin()) <= now)
                {
                    const int popped = std::get<2>(*reference.begin());
                    expected.push_back(popped + 1);
                    queued[popped] = false;
                    reference.erase(reference.begin());
                }
                std::vector<std::int64_t> ids;
                ids.reserve(due.size());
                for (const TimerQueue::DueTimer& taken : due)
                {
                    ids.push_back(taken.Id);
                }
                ASSERT_EQ(ids, expected);
                break;
            }
        }
        ASSERT_EQ(queue.Size(), reference.size());
        if (!reference.empty())
        {
            ASSERT_EQ(queue.MinDue(), std::get<0>(*reference.begin()));
        }
    }
}

}  // namespace
}  // namespace Vyr
