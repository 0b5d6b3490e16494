/*
 * Checks that the thread calling `MainThread::Bind` becomes the main thread, and that tasks and
 * cancellation tokens refuse use from another one. The second case runs a list of uses on a worker
 * thread, collects one message per use, and then confirms back on the main thread that the task
 * and the token are unchanged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTask.h"

namespace Vyr
{
namespace
{

TEST(MainThreadCheckThreadTest, OnlyTheDeclaredThreadIsTheMainThread)
{
    MainThread::Bind();
    EXPECT_TRUE(MainThread::IsCurrent());
    // Starts as true so that the check below fails unless the worker really stored its answer.
    bool workerIsMain = true;
    std::thread([&workerIsMain] { workerIsMain = MainThread::IsCurrent(); }).join();
    EXPECT_FALSE(workerIsMain);
}

TEST(MainThreadCheckThreadTest, TasksAndTokensUsedOffTheMainThreadFailBeforeTheyChangeAnything)
{
    if (!ChecksMainThread)
    {
        GTEST_SKIP() << "release builds do not check";
    }
    MainThread::Bind();
    const VyrTask task = VyrTask::Create(true);
    VyrCancellationToken token;
    const std::vector<std::function<void()>> uses{
        // The analyzer does not follow the reference count.
        [] { static_cast<void>(VyrTask::Create(true)); },  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
        [&task] { task.SetResult(); },
        [&task] { static_cast<void>(task.IsCompleted()); },
        [&token] { token.Cancel(); },
    };
    std::vector<std::string> failures;
    std::thread(
        [&uses, &failures]
        {
            for (const std::function<void()>& use : uses)
            {
                try
                {
                    use();
                    // A use that does not throw still adds an entry, so the sizes match and the
                    // text check below shows this marker for it.
                    failures.emplace_back("(no failure)");
                }
                catch (const InvalidOperationException&)
                {
                    failures.push_back(ExceptionMessage(std::current_exception()));
                }
            }
        })
        .join();
    ASSERT_EQ(failures.size(), uses.size());
    for (const std::string& failure : failures)
    {
        EXPECT_THAT(failure, testing::HasSubstr("is used off the main thread")) << failure;
    }
    // The token's use is last in the list, so the last message has to name the token.
    EXPECT_THAT(failures.back(), testing::StartsWith("VyrCancellationToken"));
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(token.IsDispose());
    task.SetResult();
    task.GetResult();
}

}  // namespace
}  // namespace Vyr
