/*
 * Checks where console entries go: into the innermost living ConsoleCapture, or to standard error
 * with a kind prefix when there is none. A capture takes effect for its scope, so the tests
 * control the outlet by where they declare it. Failures reported by the Logger take the same
 * route, and entries may come from several threads at once.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "core/errors/Exception.h"
#include "core/logging/Logger.h"
#include "host/engine/Console.h"

namespace Vyr::Engine
{
namespace
{

TEST(ConsoleTest, CaptureRecordsEachKindInOrder)
{
    const ConsoleCapture capture;
    Console::Log("plain");
    Console::LogWarning("careful");
    Console::LogError("broken");
    // make_exception_ptr wraps the exception without a throw and catch in the test.
    Console::LogException(std::make_exception_ptr(InvalidOperationException("thrown")));

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0], (ConsoleEntry{ConsoleEntryKind::Log, "plain"}));
    EXPECT_EQ(entries[1], (ConsoleEntry{ConsoleEntryKind::Warning, "careful"}));
    EXPECT_EQ(entries[2], (ConsoleEntry{ConsoleEntryKind::Error, "broken"}));
    EXPECT_EQ(entries[3].Kind, ConsoleEntryKind::Exception);
    // rfind with position 0 can match only at the start, so this is a prefix check; whatever
    // follows the message is left open.
    EXPECT_EQ(entries[3].Text.rfind("Vyr.InvalidOperationException: thrown", 0), 0U) << entries[3].Text;
}

TEST(ConsoleTest, InnermostCaptureRecordsAndWithoutOneEntriesArePrinted)
{
    ConsoleCapture outer;
    {
        const ConsoleCapture inner;
        Console::Log("inner");
        EXPECT_EQ(inner.Entries().size(), 1U);
    }
    // The inner capture ended with its block, so this entry goes to the outer one. The count of 1
    // also shows that "inner" was not recorded in both.
    Console::Log("outer");
    ASSERT_EQ(outer.Entries().size(), 1U);
    EXPECT_EQ(outer.Entries()[0].Text, "outer");
    outer.Clear();
    EXPECT_TRUE(outer.Entries().empty());
}

TEST(ConsoleTest, PrintsToStandardErrorWithKindPrefix)
{
    // No ConsoleCapture may be alive here, or the entries would be recorded instead of printed.
    // Plain log entries get no prefix.
    testing::internal::CaptureStderr();
    Console::Log("plain");
    Console::LogWarning("careful");
    Console::LogError("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain\nWarning: careful\nError: broken\n");
}

TEST(ConsoleTest, LoggingFailuresGoToTheConsole)
{
    const ConsoleCapture capture;
    Logger::WriteFailure("sink failed");
    ASSERT_EQ(capture.Entries().size(), 1U);
    EXPECT_EQ(capture.Entries()[0], (ConsoleEntry{ConsoleEntryKind::Error, "sink failed"}));
}

TEST(ConsoleThreadTest, EntriesFromManyThreadsAreAllRecordedWhole)
{
    const ConsoleCapture capture;
    constexpr int threadCount = 4;
    constexpr int perThread = 250;
    std::vector<std::thread> workers;
    workers.reserve(threadCount);
    for (int t = 0; t < threadCount; ++t)
    {
        // The lambda needs no capture: perThread is a constant expression and only its value is
        // used.
        workers.emplace_back(
            []
            {
                for (int i = 0; i < perThread; ++i)
                {
                    Console::LogWarning("0123456789");
                }
            });
    }
    // The threads must be joined before the entries are counted, and a std::thread destroyed while
    // still joinable ends the process.
    for (auto& worker : workers)
    {
        worker.join();
    }
    const auto entries = capture.Entries();
    // 4 threads with 250 entries each make 1000.
    ASSERT_EQ(entries.size(), std::size_t{threadCount} * perThread);
    for (const auto& entry : entries)
    {
        EXPECT_EQ(entry.Text, "0123456789");
    }
}

}  // namespace
}  // namespace Vyr::Engine
