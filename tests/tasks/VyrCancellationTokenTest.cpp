/*
 * Checks how a cancellation token behaves when cancelling, adding, removing and destroying happen
 * in awkward orders, including from inside a running callback. Most tests put callbacks on a
 * token, cancel it and read plain counters, which works because Cancel() runs the callbacks before
 * it returns. CancellableWait ties a token to a task: Cancel() calls the callback, which completes
 * the task, which resumes the coroutine, whose scoped registration then takes itself off the
 * token. The later tests vary which of token, registration and wait goes away first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTaskHelper.h"
#include "tests/tasks/ExceptionCapture.h"

namespace Vyr
{
namespace
{

using Testing::ExceptionCapture;

// A callback object that counts its runs; its address is its identity on the token.
struct Counter
{
    int runs = 0;
    void operator()() { ++runs; }
};

// A cancellable wait as operations write it: cancelling completes its task, and its registration
// leaves the token when the wait ends, whichever way it ends.
VyrTask CancellableWait(VyrTask tcs, VyrCancellationToken* token, int* cancelled)
{
    auto onCancel = [tcs, cancelled]
    {
        // Counted before the task completes: SetResult() resumes the coroutine, which ends and
        // destroys this lambda together with its captured pointer.
        ++*cancelled;
        // A copy on the stack: completing the task ends the frame that holds this callback.
        const VyrTask task = tcs;  // NOLINT(performance-unnecessary-copy-initialization)
        task.SetResult();
    };
    // Declared after onCancel, so it is destroyed first. In the other order the token would for a
    // moment hold a callback whose object is already gone.
    const CancellationRegistration registration(token, CancellationCallback::Of(onCancel));
    co_await tcs;
}

TEST(VyrCancellationTokenTest, IsCancelFollowsTheToken)
{
    // A null token reads as not cancelled, so an operation can take an optional token and ask
    // without a check of its own.
    EXPECT_FALSE(VyrTaskHelper::IsCancel(nullptr));
    VyrCancellationToken token;
    EXPECT_FALSE(VyrTaskHelper::IsCancel(&token));
    EXPECT_FALSE(token.IsDispose());
    token.Cancel();
    EXPECT_TRUE(VyrTaskHelper::IsCancel(&token));
    token.Cancel();
    EXPECT_TRUE(token.IsDispose());
}

TEST(VyrCancellationTokenTest, CancelRunsEachRegisteredCallbackOnce)
{
    VyrCancellationToken token;
    Counter twice;
    Counter removed;
    Counter other;
    token.Add(twice);
    // The same object has the same address, so this second Add changes nothing and one Cancel()
    // leaves twice.runs at 1, not 2.
    token.Add(twice);
    token.Add(removed);
    token.Add(other);
    token.Remove(removed);
    token.Cancel();
    token.Cancel();
    EXPECT_EQ(twice.runs, 1) << "an equal callback is held once";
    EXPECT_EQ(removed.runs, 0);
    EXPECT_EQ(other.runs, 1);
}

TEST(VyrCancellationTokenTest, FunctionAndTargetPairsCompareByBoth)
{
    VyrCancellationToken token;
    int first = 0;
    int second = 0;
    const CancellationCallback::Function bump = [](void* target) { ++*static_cast<int*>(target); };
    token.Add({bump, &first});
    token.Add({bump, &second});
    // Equal to the first pair in both function and target, so it is dropped and first ends at 1.
    // The pair with &second shares only the function and is kept.
    token.Add({bump, &first});
    token.Cancel();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(VyrCancellationTokenTest, ThrowingCallbackDoesNotStopTheOthers)
{
    ExceptionCapture hook;
    VyrCancellationToken token;
    Counter before;
    const auto throws = [] { throw std::runtime_error("callback failed"); };
    Counter after;
    token.Add(before);
    token.Add(throws);
    token.Add(after);
    // Not wrapped in a catch: an exception leaving Cancel() would fail the test. The failure has
    // to arrive at the hook instead, after which the run goes on to the next callback.
    token.Cancel();
    EXPECT_EQ(before.runs, 1);
    EXPECT_EQ(after.runs, 1) << "the operations after a failing callback still learn of the cancellation";
    EXPECT_EQ(hook.Messages(), std::vector<std::string>{"callback failed"});
    EXPECT_TRUE(token.IsDispose());
}

TEST(VyrCancellationTokenTest, CallbacksSeeTheTokenAlreadyCancelled)
{
    VyrCancellationToken token;
    Counter late;
    std::exception_ptr addError;
    bool sawCancelled = false;
    auto reentrant = [&]
    {
        sawCancelled = token.IsDispose();
        // A nested Cancel() has to return without starting another run, or this callback would
        // call itself without end.
        token.Cancel();
        // Caught here because an exception that leaves a callback does not come out of Cancel(),
        // so the test body could not see its type.
        try
        {
            token.Add(late);
        }
        catch (...)
        {
            addError = std::current_exception();
        }
    };
    token.Add(reentrant);
    token.Cancel();
    EXPECT_TRUE(sawCancelled);
    EXPECT_EQ(late.runs, 0);
    ASSERT_NE(addError, nullptr);
    EXPECT_THROW(std::rethrow_exception(addError), ObjectDisposedException);
}

TEST(VyrCancellationTokenTest, AddOnACancelledTokenRaisesAndRemoveDoesNothing)
{
    VyrCancellationToken token;
    token.Cancel();
    Counter counter;
    EXPECT_THROW(token.Add(counter), ObjectDisposedException);
    // Must not raise even though Add was refused: a registration that ends after the cancellation
    // still tries to remove its callback.
    token.Remove(counter);
    EXPECT_EQ(counter.runs, 0);
}

TEST(VyrCancellationTokenTest, CallbackRemovedDuringCancelBeforeItsTurnDoesNotRun)
{
    VyrCancellationToken token;
    auto owned = std::make_unique<Counter>();
    auto removesTheNext = [&]
    {
        // Remove comes first because it needs the object's address. Once the counter is freed, a
        // run that still held the callback would call into freed memory.
        token.Remove(*owned);
        owned.reset();
    };
    token.Add(removesTheNext);
    token.Add(*owned);
    token.Cancel();
    EXPECT_EQ(owned, nullptr);
}

TEST(VyrCancellationTokenTest, TokenDestroyedByItsOwnCallbackFinishesTheRun)
{
    auto token = std::make_unique<VyrCancellationToken>();
    // The token is deleted while its own Cancel() is still on the stack, so the rest of that run
    // may not touch the token's members, yet it still has to reach the callback that follows.
    auto destroys = [&] { token.reset(); };
    Counter after;
    token->Add(destroys);
    token->Add(after);
    token->Cancel();
    EXPECT_EQ(token, nullptr);
    EXPECT_EQ(after.runs, 1);
}

TEST(VyrCancellationTokenTest, RegistrationLeavesTheTokenWithItsScope)
{
    VyrCancellationToken token;
    Counter counter;
    {
        const CancellationRegistration registration(&token, CancellationCallback::Of(counter));
    }
    {
        // With a null token there is nothing to register with and nothing to leave at the end of
        // the scope.
        const CancellationRegistration absent(nullptr, CancellationCallback::Of(counter));
    }
    token.Cancel();
    EXPECT_EQ(counter.runs, 0);

    VyrCancellationToken live;
    // Still in scope when live is cancelled, so here the callback runs. It is then destroyed
    // before live, leaving a token that is already cancelled.
    const CancellationRegistration registration(&live, CancellationCallback::Of(counter));
    live.Cancel();
    EXPECT_EQ(counter.runs, 1);
}

TEST(VyrCancellationTokenTest, TokenAndItsWaitsMayGoAwayInEitherOrder)
{
    int cancelled = 0;
    const std::vector<VyrTask> ends{VyrTask::Create(true), VyrTask::Create(true)};
    auto token = std::make_unique<VyrCancellationToken>();
    // The coroutine runs up to its co_await within this call, so its callback is on the token by
    // the time the handle is returned.
    const VyrTask endsAfterToken = CancellableWait(ends[0], token.get(), &cancelled);
    const VyrTask endsBeforeToken = CancellableWait(ends[1], token.get(), &cancelled);
    // This wait ends while the token is alive and removes its callback from it; the other wait
    // ends only after the token is gone.
    ends[1].SetResult();
    EXPECT_EQ(endsBeforeToken.Status(), AwaiterStatus::Succeeded);
    endsBeforeToken.GetResult();

    token.reset();
    EXPECT_FALSE(endsAfterToken.IsCompleted()) << "a token that goes away cancels nothing";
    ends[0].SetResult();
    EXPECT_EQ(endsAfterToken.Status(), AwaiterStatus::Succeeded) << "its registration left the gone token";
    endsAfterToken.GetResult();
    EXPECT_EQ(cancelled, 0);
}

TEST(VyrCancellationTokenTest, WaitsCancelledAfterTheirTokenWasDestroyedByACallbackEndSafely)
{
    // The first callback destroys the token; the waits registered after it still learn of the
    // cancellation, and their registrations leave a token that is gone.
    auto token = std::make_unique<VyrCancellationToken>();
    auto destroys = [&token] { token.reset(); };
    token->Add(destroys);
    int cancelled = 0;
    // A braced list is evaluated from left to right, so both waits register after the destroying
    // callback, and the token is still alive while they do.
    const std::vector<VyrTask> waits{CancellableWait(VyrTask::Create(true), token.get(), &cancelled),
                                     CancellableWait(VyrTask::Create(true), token.get(), &cancelled)};
    token->Cancel();
    EXPECT_EQ(token, nullptr);
    EXPECT_EQ(cancelled, 2);
    for (const VyrTask& wait : waits)
    {
        EXPECT_EQ(wait.Status(), AwaiterStatus::Succeeded);
        wait.GetResult();
    }
}

TEST(VyrCancellationTokenTest, RegistrationOutlivingItsTokenLeavesNothingBehind)
{
    Counter counter;
    auto token = std::make_unique<VyrCancellationToken>();
    // Held on the heap so that the test chooses when it ends: after the token, where its
    // destructor must not reach into the freed object.
    auto registration =
        std::make_unique<CancellationRegistration>(token.get(), CancellationCallback::Of(counter));
    token.reset();
    registration.reset();
    EXPECT_EQ(counter.runs, 0);
}

}  // namespace
}  // namespace Vyr
