/*
 * Drives the static Log functions against a registered Logger and checks what reaches its sink. An
 * entry passes the level filter first, then has its arguments formatted, gets a stack if its kind
 * carries one, and goes to the sink as finished text. Options are looked up while logging, so a
 * test can change the level or the console switch between calls. Logger and Options are registered
 * globally, so each test has to destroy what it registered before the next one starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Options.h"
#include "core/logging/Log.h"
#include "core/logging/Logger.h"
#include "tests/support/RecordingLog.h"

namespace Vyr
{
namespace
{

using Testing::RecordingLog;

/// A registered logger with a recording sink; options only when a test asks for them.
class LogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registered first, so the static Log functions can find this logger; the sink is then
        // attached to it.
        logger.Register();
        logger.SetILog(sink);
    }

    void TearDown() override
    {
        // Options exist only if the test called UseOptions. They go before the logger, in reverse
        // order of registration.
        if (options)
        {
            options->Destroy();
        }
        logger.Destroy();
    }

    // Registers options at the given level and returns them, so the test can change them while
    // they are in force. Until this is called no options are registered, and the filter lets
    // everything through.
    Options& UseOptions(int logLevel)
    {
        options = std::make_unique<Options>();
        options->Register();
        options->LogLevel = logLevel;
        return *options;
    }

    // Reduces the recorded entries to the names of the sink methods that were called, in order. It
    // reads the current sink member, so a test that swaps sinks must replace that member as well
    // as the logger's.
    [[nodiscard]] std::vector<std::string> Operations() const
    {
        std::vector<std::string> operations;
        for (const auto& entry : sink->Entries())
        {
            operations.push_back(entry.Operation);
        }
        return operations;
    }

    /// Makes one entry of every kind, in a fixed order.
    static void LogEveryKind()
    {
        Log::Trace("trace");
        Log::Trace("trace {0}", 1);
        Log::TraceInfo("traceinfo");
        Log::Debug("debug");
        Log::Debug("debug {0}", 1);
        Log::Info("info");
        Log::Info("info {0}", 1);
        Log::Warning("warning");
        Log::Warning("warning {0}", 1);
        Log::Error("error");
        Log::Error("error {0}", 1);
        Log::Fatal("fatal");
        Log::Console("console");
        Log::Console("console {0}", 1);
    }

    Logger logger;
    std::shared_ptr<RecordingLog> sink = std::make_shared<RecordingLog>();
    std::unique_ptr<Options> options;
};

TEST_F(LogTest, LevelFilterFollowsEachEntrysThreshold)
{
    // One name for each call in LogEveryKind, in its order. TraceInfo arrives as "Trace" and both
    // Console calls as "Debug", which is why the list ends with two more "Debug".
    const std::vector<std::string> all = {"Trace",   "Trace",   "Trace", "Debug", "Debug", "Info",  "Info",
                                          "Warning", "Warning", "Error", "Error", "Fatal", "Debug", "Debug"};
    struct LevelCase
    {
        int level;
        std::vector<std::string> written;
    };
    const std::vector<LevelCase> cases = {
        {0, all},
        {1, all},
        // Trace(msg) passes at the debug level, the argument-list trace does not.
        {2,
         {"Trace", "Trace", "Debug", "Debug", "Info", "Info", "Warning", "Warning", "Error", "Error", "Fatal",
          "Debug", "Debug"}},
        {3, {"Trace", "Info", "Info", "Warning", "Warning", "Error", "Error", "Fatal", "Debug", "Debug"}},
        {4, {"Warning", "Warning", "Error", "Error", "Fatal", "Debug", "Debug"}},
        {5, {"Error", "Error", "Fatal", "Debug", "Debug"}},
        {9, {"Error", "Error", "Fatal", "Debug", "Debug"}},
    };
    // Registered once and changed in the loop, which also shows that a new level takes effect
    // without registering again.
    Options& configured = UseOptions(0);
    for (const auto& [level, written] : cases)
    {
        // A fresh sink for each level keeps the entries of earlier cases out of the comparison. At
        // level 3, for example, ten names are expected: the one "Trace" is TraceInfo, and the two
        // "Debug" come from Console, which the level does not hold back. Levels 5 and 9 give the
        // same list, since errors, fatals and console entries pass at both.
        sink = std::make_shared<RecordingLog>();
        logger.SetILog(sink);
        configured.LogLevel = level;
        LogEveryKind();
        EXPECT_EQ(Operations(), written) << "level " << level;
    }
}

TEST_F(LogTest, WithoutOptionsEverythingIsWritten)
{
    LogEveryKind();
    EXPECT_EQ(Operations().size(), 14U);
}

TEST_F(LogTest, FilteredEntryIsNeverFormatted)
{
    UseOptions(4);
    // A malformed text would throw if it were formatted.
    EXPECT_NO_THROW(Log::Debug("{oops", 1));
    EXPECT_NO_THROW(Log::Trace("{oops", 1));
    // A warning passes at level 4, so its text is formatted and the error reaches the caller. That
    // differs from an exception thrown by the sink, which Log keeps to itself. The entry is lost
    // before the sink sees it, so the list stays empty.
    EXPECT_THROW(Log::Warning("{oops", 1), FormatException);
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(LogTest, ArgumentListsAreFormattedBeforeTheSinkSeesThem)
{
    Log::Debug("a {0}", 1);
    // The sink gets one finished string. F2 rounds 0.755 to two decimals, 0.76, and the bool below
    // is written as "True" with a capital.
    Log::Warning("{0} of {1}: {2:F2}", 3, 4, 0.755);
    Log::Info("{0}", true);
    const auto entries = sink->Entries();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].Operation, "Debug");
    EXPECT_EQ(entries[0].Text, "a 1");
    EXPECT_EQ(entries[1].Operation, "Warning");
    EXPECT_EQ(entries[1].Text, "3 of 4: 0.76");
    EXPECT_EQ(entries[2].Text, "True");
}

// Kept out of line so that its name is a frame of its own in the captured stack.
[[gnu::noinline]] void ReportFromHere()
{
    Log::Error("x");
    Log::Trace("t {0}", 2);
}

TEST_F(LogTest, StackEntriesStartAtTheCodeThatLogged)
{
    // Both calls inside carry a stack: the plain error and the trace with arguments.
    ReportFromHere();
    const auto entries = sink->Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Text.substr(0, 2), "x\n");
    EXPECT_EQ(entries[1].Text.substr(0, 4), "t 2\n");
    for (const auto& entry : entries)
    {
        // An entry is the message, a line break and then the stack, one frame per line. The text
        // after the first break is therefore the stack, and its first line must name the caller. A
        // frame of the logging code in front would fail here.
        const std::string stack = entry.Text.substr(entry.Text.find('\n') + 1);
        const std::string firstFrame = stack.substr(0, stack.find('\n'));
        EXPECT_NE(firstFrame.find("ReportFromHere"), std::string::npos) << stack;
    }
}

TEST_F(LogTest, PlainEntriesCarryNoStack)
{
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Console("c");
    for (const auto& entry : sink->Entries())
    {
        // Each message is one letter, so a size of 1 proves that nothing was added to it.
        EXPECT_EQ(entry.Text.size(), 1U) << entry.Text;
    }
}

TEST_F(LogTest, ExceptionTextPutsTheStoredStackFirst)
{
    InvalidOperationException plain("broken");
    InvalidOperationException tagged("broken");
    // A stack stored under this key is put on a line of its own ahead of the exception's text. The
    // untagged exception is logged as its text alone.
    tagged.Data()["StackTrace"] = "where it was caught";
    Log::Error(plain);
    Log::Fatal(tagged);
    // The pointer holds a copy, and the expected text is the same as for the original, so copying
    // must keep both the stored data and the captured stack.
    Log::Error(std::make_exception_ptr(tagged));
    Log::Fatal(std::make_exception_ptr(std::runtime_error("std failure")));

    const auto entries = sink->Entries();
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].Operation, "Error");
    EXPECT_EQ(entries[0].Text, plain.ToString());
    EXPECT_EQ(entries[1].Operation, "Fatal");
    EXPECT_EQ(entries[1].Text, "where it was caught\n" + tagged.ToString());
    EXPECT_EQ(entries[2].Text, "where it was caught\n" + tagged.ToString());
    EXPECT_NE(entries[3].Text.find("std failure"), std::string::npos);
}

TEST_F(LogTest, ConsoleWritesStandardOutputOnlyWhenAskedTo)
{
    // Level 5 is high enough to drop debug entries, yet both console entries still reach the sink
    // as "Debug". The Console option decides just about standard output: the first call leaves it
    // untouched, the second also prints there.
    Options& configured = UseOptions(5);
    testing::internal::CaptureStdout();
    Log::Console("quiet");
    configured.Console = 1;
    Log::Console("loud {0}", 1);
    // Pushes out buffered text before the capture is read, or the line could be missing from it.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "loud 1\n");
    const auto entries = sink->Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Operation, "Debug");
    EXPECT_EQ(entries[1].Text, "loud 1");
}

// A sink in which each method throws, so whichever one the logger picks, the entry fails inside
// the sink and not in the formatting before it.
class ThrowingLog final : public ILog
{
public:
    void Trace(std::string_view /*message*/) override { Fail(); }
    void Warning(std::string_view /*message*/) override { Fail(); }
    void Info(std::string_view /*message*/) override { Fail(); }
    void Debug(std::string_view /*message*/) override { Fail(); }
    void Error(std::string_view /*message*/) override { Fail(); }
    void Fatal(std::string_view /*message*/) override { Fail(); }
    void Trace(std::string_view /*message*/, FormatArgs /*args*/) override { Fail(); }
    void Warning(std::string_view /*message*/, FormatArgs /*args*/) override { Fail(); }
    void Info(std::string_view /*message*/, FormatArgs /*args*/) override { Fail(); }
    void Debug(std::string_view /*message*/, FormatArgs /*args*/) override { Fail(); }
    void Error(std::string_view /*message*/, FormatArgs /*args*/) override { Fail(); }

private:
    [[noreturn]] static void Fail() { throw IOException("disk full"); }
};

// Lives outside the fixture because RecordFailure is a plain function with no object to store
// into. It outlasts a test, so its user clears it first.
std::vector<std::string> failures;
void RecordFailure(std::string_view text)
{
    failures.emplace_back(text);
}

TEST_F(LogTest, ThrowingSinkIsReportedAndNeverReachesTheCaller)
{
    failures.clear();
    // The writer belongs to the Logger class, not to one logger, so it would stay set for later
    // tests. It is taken out again before the assertions, since a failing ASSERT leaves the test
    // at once.
    Logger::SetFailureWriter(&RecordFailure);
    logger.SetILog(std::make_shared<ThrowingLog>());
    EXPECT_NO_THROW(Log::Info("lost?"));
    Logger::SetFailureWriter(nullptr);

    // One lost entry gives one report, which names both the cause and the text that was lost.
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_NE(failures[0].find("disk full"), std::string::npos);
    EXPECT_NE(failures[0].find("lost?"), std::string::npos);
}

TEST_F(LogTest, NoSinkOrNoLoggerDropsEntries)
{
    logger.SetILog(nullptr);
    EXPECT_NO_THROW(Log::Error("nobody listens"));
    logger.SetILog(sink);
    // TearDown destroys the logger a second time, so Destroy has to accept a repeated call.
    logger.Destroy();
    // The sink is back in place here, so an empty list shows that the entry was dropped for want
    // of a registered logger.
    Log::Error("after close");
    EXPECT_TRUE(sink->Entries().empty());
}

TEST(LogLevelTest, ValuesAndLoggerConstants)
{
    // The enum and the logger's own constants state the same levels twice; these lines keep them
    // from drifting apart.
    EXPECT_EQ(static_cast<int>(LogLevel::Trace), Logger::TraceLevel);
    EXPECT_EQ(static_cast<int>(LogLevel::Debug), Logger::DebugLevel);
    EXPECT_EQ(static_cast<int>(LogLevel::Info), Logger::InfoLevel);
    EXPECT_EQ(static_cast<int>(LogLevel::Warning), Logger::WarningLevel);
    EXPECT_EQ(static_cast<int>(LogLevel::Error), 5);
}

// Swaps the sink and changes the level while four threads log. Each entry may land in either sink,
// but in exactly one, so the two counts must add up to 4 * 200 = 800. A lost or doubled entry
// changes the sum. How the entries are split depends on timing and is not checked.
TEST(LogThreadTest, WorkersLogWhileTheSinkIsSwapped)
{
    Logger logger;
    logger.Register();
    Options options;
    options.Register();
    auto first = std::make_shared<RecordingLog>();
    auto second = std::make_shared<RecordingLog>();
    logger.SetILog(first);

    constexpr int threadCount = 4;
    constexpr int perThread = 200;
    std::vector<std::thread> workers;
    workers.reserve(threadCount);
    for (int t = 0; t < threadCount; ++t)
    {
        workers.emplace_back(
            [t]
            {
                for (int i = 0; i < perThread; ++i)
                {
                    Log::Info("worker {0} entry {1}", t, i);
                }
            });
    }
    logger.SetILog(second);
    // Level 1 still lets Info through, so the change must not cost any entry.
    options.LogLevel = 1;
    // All workers must be done before the entries are counted and before options and logger are
    // destroyed, since they use both.
    for (auto& worker : workers)
    {
        worker.join();
    }
    EXPECT_EQ(first->Entries().size() + second->Entries().size(), std::size_t{threadCount} * perThread);
    options.Destroy();
    logger.Destroy();
}

}  // namespace
}  // namespace Vyr
