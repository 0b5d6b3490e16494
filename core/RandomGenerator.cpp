/*
 * Draws every number from the calling thread's engine. The wide integers are assembled from
 * RandInt32 draws, while the bool and float draws go through RandomNumber and its half-open range.
 */
#include "core/RandomGenerator.h"

#include <random>

namespace Vyr
{
namespace
{

// Each thread seeds its own engine from the system's entropy on first use, so two threads
// never share a sequence and no draw takes a lock.
std::mt19937& ThreadEngine()
{
    thread_local std::mt19937 engine = []
    {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937(seed);
    }();
    return engine;
}

constexpr std::int32_t Int32MaxValue = 0x7FFFFFFF;

}  // namespace

std::int32_t RandomGenerator::RandInt32()
{
    std::uniform_int_distribution<std::int32_t> distribution(0, Int32MaxValue - 1);
    return distribution(ThreadEngine());
}

std::uint32_t RandomGenerator::RandUInt32()
{
    return static_cast<std::uint32_t>(RandInt32());
}

std::int64_t RandomGenerator::RandInt64()
{
    const std::uint64_t high = RandUInt32();
    const std::uint64_t low = RandUInt32();
    // Each half is below 2^31 - 1, so the sign bit stays clear and the result is never negative.
    // Halves 1 and 5 give 4294967301.
    return static_cast<std::int64_t>((high << 32U) | low);
}

std::uint64_t RandomGenerator::RandUInt64()
{
    const auto high = static_cast<std::uint64_t>(RandInt32());
    const auto low = static_cast<std::uint64_t>(RandInt32());
    return (high << 32U) | low;
}

int RandomGenerator::RandomNumber(int lower, int upper)
{
    if (lower > upper)
    {
        throw ArgumentOutOfRangeException("'minValue' cannot be greater than maxValue.");
    }
    // Must return before the distribution is built, since its inclusive bounds would be reversed:
    // 5 and 5 would become 5 to 4.
    if (lower == upper)
    {
        return lower;
    }
    std::uniform_int_distribution<int> distribution(lower, upper - 1);
    return distribution(ThreadEngine());
}

bool RandomGenerator::RandomBool()
{
    return RandomNumber(0, 2) == 0;
}

float RandomGenerator::RandFloat01()
{
    // The largest draw is 999999, which keeps the result below 1; a draw of 250000 gives 0.25.
    return static_cast<float>(RandomNumber(0, 1000000)) / 1000000.0F;
}

}  // namespace Vyr
