/*
 * Runs the verifier over many files at once, first from one caller with good and bad files mixed,
 * then from eight callers sharing the same list. The first test compares whole result lists, so a
 * result in the wrong place fails it; the second passes only if all callers return with every file
 * verified.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/compression/Crc32.h"
#include "host/assets/FileVerifier.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Assets
{
namespace
{

using Testing::TempFolder;
using Testing::WriteTextFile;

std::uint32_t CrcOf(const std::string& text)
{
    return Crc32::Compute({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Many files over the pool: every result lands at its own file's index, good and bad mixed.
TEST(FileVerifierThreadTest, VerifyAllKeepsTheOrderOfTheFiles)
{
    const TempFolder folder;
    std::vector<FileExpectation> files;
    std::vector<VerifyResult> expected;
    for (int i = 0; i < 200; ++i)
    {
        // Sizes and letters vary so that files take different times to check: i = 28 gives 1036
        // bytes of 'c', and i = 0 an empty file. Sizes stay below 5000.
        const std::string content(static_cast<std::size_t>(i * 37 % 5000), static_cast<char>('a' + i % 26));
        const std::string path = folder / ("f" + std::to_string(i));
        WriteTextFile(path, content);
        // Neighbouring files expect different results, so a shift by one index cannot go
        // unnoticed.
        switch (i % 4)
        {
            case 0:
                files.push_back({path, content.size(), CrcOf(content)});
                expected.push_back(VerifyResult::Succeed);
                break;
            case 1:
                // The expectation is one byte too long, which makes an intact file look cut off.
                files.push_back({path, content.size() + 1, CrcOf(content)});
                expected.push_back(VerifyResult::FileNotComplete);
                break;
            case 2:
                // Flipping the lowest bit always gives a different checksum, while the size still
                // matches.
                files.push_back({path, content.size(), CrcOf(content) ^ 1U});
                expected.push_back(VerifyResult::FileCrcError);
                break;
            default:
                files.push_back({path + ".missing", content.size(), CrcOf(content)});
                expected.push_back(VerifyResult::FileNotExisted);
                break;
        }
    }
    EXPECT_EQ(FileVerifier::VerifyAll(files), expected);
    // An empty list is valid input and gives an empty result.
    EXPECT_TRUE(FileVerifier::VerifyAll({}).empty());
}

// Several callers at once, as the archive check and a cache check may be: nobody waits on a
// helper that another caller's wait keeps from starting.
TEST(FileVerifierThreadTest, ConcurrentCallersAllFinish)
{
    const TempFolder folder;
    std::vector<FileExpectation> files;
    for (int i = 0; i < 64; ++i)
    {
        const std::string content = "content " + std::to_string(i);
        const std::string path = folder / ("f" + std::to_string(i));
        WriteTextFile(path, content);
        files.push_back({path, content.size(), CrcOf(content)});
    }
    std::vector<std::thread> callers;
    callers.reserve(8);
    // Atomic because the eight threads count up at the same time. The check itself is made once,
    // on the main thread.
    std::atomic<int> good{0};
    for (int caller = 0; caller < 8; ++caller)
    {
        // The threads hold references to the file list and the counter, so both must outlive them;
        // the list is only read.
        callers.emplace_back(
            [&]
            {
                const std::vector<VerifyResult> results = FileVerifier::VerifyAll(files);
                if (std::ranges::all_of(results, [](VerifyResult r) { return r == VerifyResult::Succeed; }))
                {
                    ++good;
                }
            });
    }
    for (std::thread& caller : callers)
    {
        // All threads must be joined before the counter is read, and before the vector goes, since
        // destroying a joinable thread ends the program. A deadlock between callers would show as
        // a hang here.
        caller.join();
    }
    EXPECT_EQ(good.load(), 8);
}

}  // namespace
}  // namespace Vyr::Assets
