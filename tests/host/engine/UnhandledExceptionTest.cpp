#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/ManualClockDriver.h"
#include "runtime/threading/ThreadPool.h"

namespace Vyr::Engine
{
namespace
{

// Collects the messages of the unhandled exceptions raised while it lives.
class UnhandledLog
{
public:
    explicit UnhandledLog(HeadlessEngine& engine) : engine(engine)
    {
        token = engine.UnhandledException().Add(
            [this](const std::exception_ptr& exception)
            {
                const std::lock_guard lock(mutex);
                messages.push_back(ExceptionMessage(exception));
            });
    }
    UnhandledLog(const UnhandledLog&) = delete;
    UnhandledLog& operator=(const UnhandledLog&) = delete;
    UnhandledLog(UnhandledLog&&) = delete;
    UnhandledLog& operator=(UnhandledLog&&) = delete;
    ~UnhandledLog() { engine.UnhandledException().Remove(token); }

    [[nodiscard]] std::vector<std::string> Messages() const
    {
        const std::lock_guard lock(mutex);
        return messages;
    }

private:
    HeadlessEngine& engine;
    HeadlessEngine::UnhandledExceptionEvent::Token token = 0;
    mutable std::mutex mutex;
    std::vector<std::string> messages;
};

TEST(UnhandledExceptionThreadTest, ThreadPoolWorkThatThrowsIsRaisedAndTheWorkerLivesOn)
{
    ManualClockDriver driver;
    const UnhandledLog log(driver.Engine());
    std::atomic<int> ran = 0;
    ThreadPool::Run([] { throw InvalidOperationException("worker failed"); });
    ThreadPool::Run([&ran] { ++ran; });
    ThreadPool::WaitIdle();
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"worker failed"});
    EXPECT_EQ(ran.load(), 1);
}

TEST(UnhandledExceptionThreadTest, EngineThreadsRaiseWhatEscapesThem)
{
    ManualClockDriver driver;
    const UnhandledLog log(driver.Engine());
    EngineThread thread = driver.Engine().StartThread([](const std::stop_token&)
                                                      { throw std::runtime_error("thread failed"); });
    thread.Join();
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"thread failed"});
}

TEST(UnhandledExceptionThreadTest, AnEngineThreadIsAskedToStopWhenItsHandleGoes)
{
    ManualClockDriver driver;
    std::atomic<bool> stopped = false;
    {
        const EngineThread thread = driver.Engine().StartThread(
            [&stopped](const std::stop_token& stop)
            {
                while (!stop.stop_requested())
                {
                    std::this_thread::yield();
                }
                stopped = true;
            });
    }
    EXPECT_TRUE(stopped.load());
}

TEST(UnhandledExceptionThreadTest, HandlersAddedBesideEachOtherAllHearIt)
{
    ManualClockDriver driver;
    const UnhandledLog first(driver.Engine());
    const UnhandledLog second(driver.Engine());
    driver.Engine().RaiseUnhandledException(std::make_exception_ptr(Exception("both")));
    EXPECT_EQ(first.Messages(), std::vector<std::string>{"both"});
    EXPECT_EQ(second.Messages(), std::vector<std::string>{"both"});
}

TEST(UnhandledExceptionDeathTest, TerminateRaisesTheEventBeforeTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ManualClockDriver driver;
            driver.Engine().UnhandledException().Add(
                [](const std::exception_ptr& exception)
                { std::fprintf(stderr, "unhandled: %s\n", ExceptionMessage(exception).c_str()); });
            try
            {
                throw InvalidOperationException("escaped everything");
            }
            catch (...)
            {
                std::terminate();
            }
        },
        "unhandled: escaped everything");
}

}  // namespace
}  // namespace Vyr::Engine
