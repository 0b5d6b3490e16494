/*
 * Checks the random helpers by drawing many times: ranges are tested on each draw, spread and
 * fairness on counts gathered over a loop. The statistical limits are wide enough that ordinary
 * scatter stays inside them. The last test draws on four threads and compares the sequences after
 * joining them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>
#include <vector>

#include "core/RandomGenerator.h"
#include "core/net/WinPeriod.h"

namespace Vyr
{
namespace
{

TEST(RandomGeneratorTest, DrawsStayInTheirRanges)
{
    for (int i = 0; i < 2000; ++i)
    {
        const std::int32_t value = RandomGenerator::RandInt32();
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 0x7FFFFFFF);
        EXPECT_LT(RandomGenerator::RandUInt32(), 0x80000000U);
        // The lower bound is included and the upper one is not, so the results run from -3 to 3.
        const int number = RandomGenerator::RandomNumber(-3, 4);
        EXPECT_GE(number, -3);
        EXPECT_LT(number, 4);
        const float unit = RandomGenerator::RandFloat01();
        EXPECT_GE(unit, 0.0F);
        EXPECT_LT(unit, 1.0F);
    }
    // An empty range returns its bound, while a maximum below the minimum throws.
    EXPECT_EQ(RandomGenerator::RandomNumber(5, 5), 5);
    EXPECT_THROW((void)RandomGenerator::RandomNumber(5, 4), ArgumentOutOfRangeException);
    WinPeriod::Init();
}

TEST(RandomGeneratorTest, SixtyFourBitDrawsVaryInBothHalves)
{
    std::set<std::uint32_t> highs;
    std::set<std::uint32_t> lows;
    for (int i = 0; i < 50; ++i)
    {
        const std::uint64_t value = RandomGenerator::RandUInt64();
        highs.insert(static_cast<std::uint32_t>(value >> 32U));
        lows.insert(static_cast<std::uint32_t>(value));
        EXPECT_EQ(value & 0x8000000080000000ULL, 0U) << "each half is a non-negative 32-bit draw";
        EXPECT_EQ(static_cast<std::uint64_t>(RandomGenerator::RandInt64()) & 0x8000000080000000ULL, 0U);
    }
    // Of 50 draws at least 41 must differ, which leaves room for chance repeats but catches a half
    // that is constant.
    EXPECT_GT(highs.size(), 40U);
    EXPECT_GT(lows.size(), 40U);
}

TEST(RandomGeneratorTest, BoolsAndArrayPicks)
{
    int trues = 0;
    for (int i = 0; i < 1000; ++i)
    {
        trues += RandomGenerator::RandomBool() ? 1 : 0;
    }
    // A fair coin gives 500 with a standard deviation of about 16, so 400 and 600 lie some six
    // deviations out.
    EXPECT_GT(trues, 400);
    EXPECT_LT(trues, 600);

    const std::vector<int> values{10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
    {
        seen.insert(RandomGenerator::RandomArray(values));
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_THROW((void)RandomGenerator::RandomArray(std::vector<int>{}), ArgumentOutOfRangeException);

    EXPECT_EQ(RandomGenerator::RandomArray(values, 3), values);
    // Asking for more elements than there are returns them all in their own order.
    EXPECT_EQ(RandomGenerator::RandomArray(values, 5), values);
    const std::vector<int> two = RandomGenerator::RandomArray(values, 2);
    ASSERT_EQ(two.size(), 2U);
    EXPECT_NE(two[0], two[1]) << "distinct indices";
}

// Every order of three elements must come up about equally often; the swap-with-any-index
// shuffle favours some orders by a quarter, which this catches.
TEST(RandomGeneratorTest, BreakRankIsUnbiased)
{
    std::map<std::vector<int>, int> counts;
    constexpr int Rounds = 60000;
    for (int i = 0; i < Rounds; ++i)
    {
        std::vector<int> order{1, 2, 3};
        RandomGenerator::BreakRank(order);
        ++counts[order];
    }
    ASSERT_EQ(counts.size(), 6U);
    for (const auto& [order, count] : counts)
    {
        // Each order is expected 10000 times, give or take 1000, while chance moves a count by
        // about 90. The biased shuffle reaches an order by 4 or 5 of its 27 paths, so its counts
        // sit near 8889 and 11111, outside the limits.
        EXPECT_NEAR(count, Rounds / 6.0, Rounds / 60.0);
    }
    std::vector<int> single{7};
    RandomGenerator::BreakRank(single);
    EXPECT_EQ(single, std::vector<int>{7});
}

TEST(RandomGeneratorThreadTest, ThreadsDrawIndependently)
{
    constexpr int Draws = 1000;
    // Sized before the threads start, so the references they hold stay valid, and each thread
    // writes only its own vector.
    std::vector<std::vector<std::uint32_t>> sequences(4);
    std::vector<std::thread> threads;
    threads.reserve(sequences.size());
    for (auto& sequence : sequences)
    {
        threads.emplace_back(
            [&sequence]
            {
                for (int i = 0; i < Draws; ++i)
                {
                    sequence.push_back(RandomGenerator::RandUInt32());
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (std::size_t i = 1; i < sequences.size(); ++i)
    {
        EXPECT_NE(sequences[i], sequences[0]) << "each thread seeds its own generator";
    }
}

}  // namespace
}  // namespace Vyr
