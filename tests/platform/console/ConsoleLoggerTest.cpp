/*
 * Drives ConsoleLogger both directly and behind a Logger, and compares what reaches the captured
 * console with what reaches the error collector. The collector is a static hook taking a plain
 * function, so the collected texts live in a file-level list that SetUp empties before each test.
 * Direct calls on the sink bypass the level filter; calls through Log pass the registered Logger
 * and the Options level first.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Options.h"
#include "core/logging/Log.h"
#include "core/logging/Logger.h"
#include "host/engine/Console.h"
#include "platform/console/ConsoleLogger.h"

namespace Vyr
{
namespace
{

using Engine::ConsoleEntry;
using Engine::ConsoleEntryKind;

// Collect is passed as a plain function and can't carry state, so it writes to this shared list.
std::vector<std::string> collected;

void Collect(std::string_view text)
{
    collected.emplace_back(text);
}

// Stands in for a collector that breaks while an error is being reported, to show that the failure
// stays inside the logger.
void CollectAndFail(std::string_view /*text*/)
{
    throw IOException("bridge down");
}

class ConsoleLoggerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        collected.clear();
        ConsoleLogger::SetErrorCollector(&Collect);
    }
    // The collector is static and would outlive this fixture, so it is unset here to keep later
    // tests from writing into the list.
    void TearDown() override { ConsoleLogger::SetErrorCollector(nullptr); }

    Engine::ConsoleCapture console;
    ConsoleLogger sink;
};

TEST_F(ConsoleLoggerTest, EachEntryGoesToItsConsoleKind)
{
    // FormatArg is built from a named variable that lives as long as the argument array.
    const int one = 1;
    const std::array<FormatArg, 1> args{FormatArg(one)};
    sink.Trace("t");
    sink.Debug("d");
    sink.Info("i");
    sink.Warning("w");
    sink.Trace("t {0}", args);
    sink.Debug("d {0}", args);
    sink.Info("i {0}", args);
    sink.Warning("w {0}", args);
    // Trace, debug and info share the Log kind and only warnings differ. The entries are compared
    // in call order, first the plain texts and then the formatted ones, where "{0}" has become 1.
    EXPECT_EQ(console.Entries(), (std::vector<ConsoleEntry>{
                                     {ConsoleEntryKind::Log, "t"},
                                     {ConsoleEntryKind::Log, "d"},
                                     {ConsoleEntryKind::Log, "i"},
                                     {ConsoleEntryKind::Warning, "w"},
                                     {ConsoleEntryKind::Log, "t 1"},
                                     {ConsoleEntryKind::Log, "d 1"},
                                     {ConsoleEntryKind::Log, "i 1"},
                                     {ConsoleEntryKind::Warning, "w 1"},
                                 }));
    EXPECT_TRUE(collected.empty());
}

TEST_F(ConsoleLoggerTest, ErrorsAndFatalsAreReportedToTheCollector)
{
    const int one = 1;
    const std::array<FormatArg, 1> args{FormatArg(one)};
    sink.Error("x");
    sink.Fatal("y");
    sink.Error("x {0}", args);
    EXPECT_EQ(console.Entries(), (std::vector<ConsoleEntry>{
                                     {ConsoleEntryKind::Error, "x"},
                                     {ConsoleEntryKind::Error, "y"},
                                     {ConsoleEntryKind::Error, "x 1"},
                                 }));
    // Three errors are written to the console but only two texts are collected: the overload with
    // format arguments, which gives "x 1", doesn't report to the collector.
    EXPECT_EQ(collected, (std::vector<std::string>{"x", "y"}));
}

TEST_F(ConsoleLoggerTest, ExceptionsGiveExceptionEntriesAndTheirFullText)
{
    const auto thrown = std::make_exception_ptr(InvalidOperationException("bad state"));
    sink.Error(thrown);
    sink.Fatal(thrown);
    const auto entries = console.Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Kind, ConsoleEntryKind::Exception);
    EXPECT_EQ(entries[0].Text, ExceptionToString(thrown));
    // Error and Fatal each report the same exception, so its full text is collected twice.
    EXPECT_EQ(collected, (std::vector<std::string>{ExceptionToString(thrown), ExceptionToString(thrown)}));

    // Passed by reference, a derived exception keeps its own type name.
    const InvalidOperationException direct("direct");
    // This overload takes the exception object instead of an exception_ptr, and the text must
    // match the object's own ToString.
    sink.Fatal(direct);
    EXPECT_EQ(console.Entries().back(), (ConsoleEntry{ConsoleEntryKind::Exception, direct.ToString()}));
    EXPECT_EQ(collected.back(), direct.ToString());
}

TEST_F(ConsoleLoggerTest, WithoutCollectorOnlyTheConsoleIsWritten)
{
    // Replaces the collector set by SetUp; an error must then still be written, with nothing to
    // call.
    ConsoleLogger::SetErrorCollector(nullptr);
    sink.Error("x");
    EXPECT_EQ(console.Entries().size(), 1U);
    EXPECT_TRUE(collected.empty());
}

TEST_F(ConsoleLoggerTest, FailingCollectorIsReportedOnTheConsoleOnly)
{
    Logger logger;
    logger.Register();
    auto shared = std::make_shared<ConsoleLogger>();
    logger.SetILog(shared);
    // Set after the Logger has its sink, so that the fatal below travels the whole path from Log
    // to the failing collector.
    ConsoleLogger::SetErrorCollector(&CollectAndFail);

    EXPECT_NO_THROW(Log::Fatal("first"));
    const auto entries = console.Entries();
    // One entry is the fatal itself and the other the collector's failure. If that failure went
    // back through Log, the collector would be called and fail again, giving more entries.
    ASSERT_EQ(entries.size(), 2U) << "the collector's failure must not be logged again";
    EXPECT_EQ(entries[0].Kind, ConsoleEntryKind::Error);
    // A result of 0 from rfind starting at 0 means the text begins with "first" and a line break,
    // so what follows the message on later lines is left open.
    EXPECT_EQ(entries[0].Text.rfind("first\n", 0), 0U);
    EXPECT_EQ(entries[1].Kind, ConsoleEntryKind::Error);
    EXPECT_NE(entries[1].Text.find("bridge down"), std::string::npos);
    logger.Destroy();
}

TEST_F(ConsoleLoggerTest, LoggerEntriesReachTheConsoleThroughTheFilter)
{
    Options options;
    options.Register();
    options.LogLevel = 5;
    Logger logger;
    logger.Register();
    logger.SetILog(std::make_shared<ConsoleLogger>());

    Log::Warning("dropped");
    Log::Error("kept");
    // The level is read on each call, so lowering it from 5 to 4 lets the next warning through
    // without registering the logger again.
    options.LogLevel = 4;
    Log::Warning("shown");

    const auto entries = console.Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Kind, ConsoleEntryKind::Error);
    EXPECT_EQ(entries[1], (ConsoleEntry{ConsoleEntryKind::Warning, "shown"}));
    logger.Destroy();
    options.Destroy();
}

}  // namespace
}  // namespace Vyr
