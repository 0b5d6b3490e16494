#pragma once

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "core/errors/Exception.h"

namespace Vyr
{

/// Pseudo-random numbers from a generator of the calling thread, so worker threads draw
/// without locks and independently of each other. Not for secrets.
class RandomGenerator
{
public:
    RandomGenerator() = delete;

    /// 0 <= value < 2^31 - 1.
    [[nodiscard]] static std::int32_t RandInt32();
    /// The same draw as an unsigned value; the top bit is never set.
    [[nodiscard]] static std::uint32_t RandUInt32();
    /// Two RandUInt32 draws, the first as the high half.
    [[nodiscard]] static std::int64_t RandInt64();
    /// Two RandInt32 draws, the first as the high half.
    [[nodiscard]] static std::uint64_t RandUInt64();
    /// lower <= value < upper; lower == upper gives lower; lower > upper throws.
    [[nodiscard]] static int RandomNumber(int lower, int upper);
    [[nodiscard]] static bool RandomBool();
    /// [0, 1) in steps of one millionth.
    [[nodiscard]] static float RandFloat01();

    /// One element at a uniformly drawn index; an empty array throws.
    template <typename T>
    [[nodiscard]] static const T& RandomArray(std::span<const T> array)
    {
        if (array.empty())
        {
            throw ArgumentOutOfRangeException("The collection is empty.");
        }
        return array[static_cast<std::size_t>(RandomNumber(0, static_cast<int>(array.size())))];
    }

    template <typename T>
    [[nodiscard]] static const T& RandomArray(const std::vector<T>& list)
    {
        return RandomArray(std::span<const T>(list));
    }

    /// `count` elements at distinct indices, in the order a shuffle of the indices gives; a list
    /// of `count` elements or fewer comes back whole, in its own order.
    template <typename T>
    [[nodiscard]] static std::vector<T> RandomArray(const std::vector<T>& list, int count)
    {
        if (count < 0)
        {
            throw ArgumentOutOfRangeException("Non-negative number required.");
        }
        if (list.size() <= static_cast<std::size_t>(count))
        {
            return list;
        }
        std::vector<std::size_t> indices(list.size());
        std::iota(indices.begin(), indices.end(), std::size_t{0});
        BreakRank(indices);
        std::vector<T> picked;
        picked.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            picked.push_back(list[indices[static_cast<std::size_t>(i)]]);
        }
        return picked;
    }

    /// Shuffles in place, every order equally likely (Fisher–Yates).
    template <typename T>
    static void BreakRank(std::vector<T>& list)
    {
        if (list.size() < 2)
        {
            return;
        }
        for (std::size_t i = list.size() - 1; i > 0; --i)
        {
            const auto j = static_cast<std::size_t>(RandomNumber(0, static_cast<int>(i) + 1));
            using std::swap;
            swap(list[i], list[j]);
        }
    }
};

}  // namespace Vyr
