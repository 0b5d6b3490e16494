/*
 * Tests how coroutine methods returning `VyrTask`, `VyrTaskT`, `VyrTaskCompleted` and `VyrVoid`
 * finish, fail and resume their awaiters. The small coroutines at the top are the methods under
 * test; many wait on a gate, a task made with `Create(true)` that the test completes by hand, so
 * that the test decides when a suspended method goes on. Failures travel through tasks to whoever
 * awaits them, and reach `VyrTask::ExceptionHandler` where nobody can. Several cases record steps
 * in a trail to pin down the exact order of resumption.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"
#include "tasks/VyrVoid.h"
#include "tests/tasks/ExceptionCapture.h"

namespace Vyr
{
namespace
{

using Testing::CatchFrom;
using Testing::ExceptionCapture;

// Satisfied by a type that is an awaiter itself or has a member `operator co_await`; a free
// `operator co_await` is not looked for.
template <typename T>
concept Awaitable = requires(T value)
{
    {
        value.await_ready()
        } -> std::convertible_to<bool>;
}
|| requires(T value)
{
    value.operator co_await();
};

static_assert(Awaitable<VyrTask>);
static_assert(Awaitable<VyrTaskT<int>>);
static_assert(Awaitable<VyrTaskCompleted>);
static_assert(!Awaitable<VyrVoid>, "a fire-and-forget call has nothing to wait for");

VyrTask Completed()
{
    co_await VyrTask::CompletedTask();
}

VyrTaskT<int> AddAll(std::vector<VyrTaskT<int>> parts)
{
    int sum = 0;
    for (const VyrTaskT<int>& part : parts)
    {
        sum += co_await part;
    }
    co_return sum;
}

VyrTask ThrowsBeforeAwaiting(std::exception_ptr error)
{
    std::rethrow_exception(error);
    // Control does not get here, but a `co_return` in the body is what makes this function a
    // coroutine. Without it the exception would leave the call itself instead of ending up in the
    // returned task.
    co_return;
}

VyrTaskT<int> ThrowsWithValue(std::exception_ptr error)
{
    std::rethrow_exception(error);
    co_return 0;
}

VyrVoid FireAndForgetThrows(std::exception_ptr error)
{
    std::rethrow_exception(error);
    co_return;
}

VyrVoid FireAndForgetAwaits(VyrTask inner)
{
    co_await inner;
}

// Awaiting the result does not wait for this body: the caller goes on as soon as the method first
// suspends. It therefore reads stage 1, and stage 2 is written only once `gate` completes. `stage`
// has to stay valid until then, even if the caller has long finished.
VyrTaskCompleted CompletedThatWaits(VyrTask gate, int* stage)
{
    *stage = 1;
    co_await gate;
    *stage = 2;
}

VyrTask AwaitsCompletedMethod(VyrTask gate, int* stage, int* after)
{
    co_await CompletedThatWaits(gate, stage);
    *after = *stage;
}

// Locals that live across two suspensions.
VyrTaskT<std::string> TwoSuspensions(VyrTaskT<int> first, VyrTaskT<int> second)
{
    std::string trail = "start";
    const int a = co_await first;
    trail += "," + std::to_string(a);
    const int b = co_await second;
    trail += "," + std::to_string(b);
    co_return trail;
}

// A value whose moves fail once `movesLeft` runs out, so that storing it as a result can fail.
struct FailingMove
{
    explicit FailingMove(int* movesLeft) noexcept : movesLeft(movesLeft) {}
    FailingMove(const FailingMove&) = delete;
    FailingMove& operator=(const FailingMove&) = delete;
    FailingMove(FailingMove&& other)  // NOLINT(performance-noexcept-move-constructor): it throws on purpose
        : movesLeft(other.movesLeft)
    {
        // The old value is compared, then lowered: starting from 0 the first move throws, starting
        // from 1 the first succeeds and the second throws. The counter is shared through the
        // pointer, so moves add up along a chain of moved objects.
        if ((*movesLeft)-- == 0)
        {
            throw std::runtime_error("move failed");
        }
    }
    FailingMove& operator=(FailingMove&&) = delete;
    ~FailingMove() = default;

    int* movesLeft;
};

VyrTaskT<FailingMove> ReturnsFailingMove(VyrTask gate, int* movesLeft)
{
    co_await gate;
    // Storing the value needs a move, and that move throws while `co_return` still counts as part
    // of the method body. The exception is thus handled like one thrown by the body and can fault
    // the task.
    co_return FailingMove(movesLeft);
}

VyrTask AwaitsFailingMove(VyrTaskT<FailingMove> inner, std::string* caught)
{
    try
    {
        static_cast<void>(co_await inner);
    }
    catch (const std::exception& e)
    {
        *caught = e.what();
    }
}

// Awaits `wait`, then writes `entry` to the trail.
VyrTask AwaitThenRecord(VyrTask wait, std::vector<std::string>* trail, std::string entry)
{
    // `entry` is a by-value parameter and so lives in the frame across this suspension; `trail` is
    // only a pointer and has to outlive the task.
    co_await wait;
    trail->push_back(std::move(entry));
}

VyrTaskT<int> Link(VyrTaskT<int> inner)
{
    co_return 1 + co_await inner;
}

VyrTaskT<int> Depth(int levels, VyrTask gate)
{
    // Only the innermost call waits on the gate. `Depth(5, gate)` builds six frames: the last
    // returns 0 and the five around it add 1 each, which gives 5.
    if (levels == 0)
    {
        co_await gate;
        co_return 0;
    }
    co_return 1 + co_await Depth(levels - 1, gate);
}

TEST(MethodBuilderTest, MethodWhoseAwaitsAreAllCompleteFinishesInsideTheCall)
{
    const VyrTask done = Completed();
    EXPECT_EQ(done.Status(), AwaiterStatus::Succeeded);
    done.GetResult();

    std::vector<VyrTaskT<int>> parts;
    for (int value : {1, 2, 3})
    {
        parts.push_back(VyrTaskT<int>::Create(true));
        parts.back().SetResult(value);
    }
    const VyrTaskT<int> sum = AddAll(parts);
    EXPECT_EQ(sum.Status(), AwaiterStatus::Succeeded);
    EXPECT_EQ(sum.GetResult(), 6);
}

TEST(MethodBuilderTest, ThrowBeforeTheFirstAwaitFaultsTheReturnedTask)
{
    ExceptionCapture hook;
    const std::exception_ptr error = std::make_exception_ptr(ArgumentException("bad argument"));

    const VyrTask plain = ThrowsBeforeAwaiting(error);
    EXPECT_EQ(plain.Status(), AwaiterStatus::Faulted);
    EXPECT_EQ(CatchFrom([&] { plain.GetResult(); }), error) << "the same exception object";

    const VyrTaskT<int> valued = ThrowsWithValue(error);
    EXPECT_EQ(valued.Status(), AwaiterStatus::Faulted);
    EXPECT_EQ(CatchFrom([&] { static_cast<void>(valued.GetResult()); }), error);

    EXPECT_TRUE(hook.caught.empty()) << "a task method carries its failure to its awaiter";
}

TEST(MethodBuilderTest, VoidMethodHandsItsFailureToTheHookOnce)
{
    ExceptionCapture hook;
    const std::exception_ptr error = std::make_exception_ptr(std::runtime_error("lost"));
    // The count of 1 below also shows that the failure is not reported again when the temporary
    // returned by the call goes away.
    FireAndForgetThrows(error).Coroutine();
    ASSERT_EQ(hook.caught.size(), 1U);
    EXPECT_EQ(hook.caught[0], error);
}

TEST(MethodBuilderTest, FaultTravelsUpTheChainToTheFirstFireAndForgetStart)
{
    ExceptionCapture hook;
    const VyrTask gate = VyrTask::Create(true);
    // This task has already faulted here and simply keeps its failure. The hook stays empty until
    // the gate opens, `outer` awaits `inner` and faults in turn, and `FireAndForgetAwaits`, which
    // has no awaiter of its own, passes the exception on.
    VyrTask inner = ThrowsBeforeAwaiting(std::make_exception_ptr(std::runtime_error("deep")));
    // The coroutine lambdas here take what they need as parameters, which are copied into the
    // frame. Captures would stay in the closure object, which a suspended coroutine can outlive.
    const auto outer = [](VyrTask gate, VyrTask inner) -> VyrTask
    {
        co_await gate;
        co_await inner;
    };
    FireAndForgetAwaits(outer(gate, std::move(inner))).Coroutine();
    EXPECT_TRUE(hook.caught.empty());
    gate.SetResult();
    EXPECT_EQ(hook.Messages(), std::vector<std::string>{"deep"});
}

TEST(MethodBuilderTest, MethodSuspendedTwiceKeepsItsLocals)
{
    const VyrTaskT<int> first = VyrTaskT<int>::Create(true);
    const VyrTaskT<int> second = VyrTaskT<int>::Create(true);
    const VyrTaskT<std::string> trail = TwoSuspensions(first, second);
    first.SetResult(4);
    // Only the first await is over: the frame now holds "start,4" while it waits for `second`.
    EXPECT_FALSE(trail.IsCompleted());
    second.SetResult(5);
    ASSERT_TRUE(trail.IsCompleted());
    EXPECT_EQ(trail.GetResult(), "start,4,5");
}

TEST(MethodBuilderTest, ResumptionRunsNestedInsideTheCompleter)
{
    const VyrTask gate = VyrTask::Create(true);
    const VyrTaskT<int> depth = Depth(5, gate);
    EXPECT_FALSE(depth.IsCompleted());
    gate.SetResult();
    ASSERT_TRUE(depth.IsCompleted()) << "the whole chain finished inside SetResult";
    EXPECT_EQ(depth.GetResult(), 5);
}

TEST(MethodBuilderTest, ReturnedValueThatCannotBeStoredFaultsTheTask)
{
    ExceptionCapture hook;
    // With false, the gate is already complete and the method fails inside its own call, before an
    // awaiter exists. With true, it fails inside `gate.SetResult()`, with the awaiter already
    // suspended on it.
    for (const bool suspends : {false, true})
    {
        const VyrTask gate = VyrTask::Create(true);
        if (!suspends)
        {
            gate.SetResult();
        }
        int movesLeft = 0;
        std::string caught;
        const VyrTask awaiter = AwaitsFailingMove(ReturnsFailingMove(gate, &movesLeft), &caught);
        if (suspends)
        {
            EXPECT_FALSE(awaiter.IsCompleted());
            gate.SetResult();
        }
        ASSERT_TRUE(awaiter.IsCompleted()) << "suspends: " << suspends;
        EXPECT_EQ(caught, "move failed") << "suspends: " << suspends;
        awaiter.GetResult();
    }
    EXPECT_TRUE(hook.caught.empty()) << "the awaiter received the failure";
}

TEST(MethodBuilderTest, CompletingADeepChainOfAwaitsTakesNoStackPerLink)
{
    // Each link awaits the one before it; completing the first finishes them all inside this
    // call. Resumed inside one another, this many links overflow the stack.
    constexpr int Links = 100000;
    const VyrTaskT<int> first = VyrTaskT<int>::Create(true);
    VyrTaskT<int> chain = first;
    for (int i = 0; i < Links; ++i)
    {
        // Each frame keeps the previous link's handle in its by-value parameter, so overwriting
        // `chain` does not drop the earlier tasks. `first` yields 0 and each link adds 1, so the
        // final result equals `Links`.
        chain = Link(chain);
    }
    EXPECT_FALSE(chain.IsCompleted());
    first.SetResult(0);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.GetResult(), Links);
}

TEST(MethodBuilderTest, ContinuationsRunInTheOrderOfNestedResumption)
{
    // A method that completes another task in its body resumes that task's awaiter before it goes
    // on; its own awaiter resumes when it ends, before the completing call returns.
    std::vector<std::string> trail;
    const VyrTask gate = VyrTask::Create(true);
    const VyrTask other = VyrTask::Create(true);
    const auto second = [](VyrTask first, VyrTask other, std::vector<std::string>* trail) -> VyrTask
    {
        co_await first;
        trail->push_back("second");
        other.SetResult();
        trail->push_back("second after completing other");
    };
    // This awaiter has to be waiting before the gate opens, so that `other.SetResult()` in the
    // middle of `second` finds someone to resume and "other" lands between the two entries of
    // `second`.
    AwaitThenRecord(other, &trail, "other").Coroutine();
    AwaitThenRecord(second(AwaitThenRecord(gate, &trail, "first"), other, &trail), &trail, "third")
        .Coroutine();
    gate.SetResult();
    trail.emplace_back("completer");
    EXPECT_EQ(trail, (std::vector<std::string>{"first", "second", "other", "second after completing other",
                                               "third", "completer"}));
}

TEST(MethodBuilderTest, AwaiterResumesOnceTheMethodHasEnded)
{
    // The method's locals go before its awaiter runs, even when one of them completes another
    // task on its way out: that task's awaiter runs inside the destructor, the method's own
    // awaiter only after the whole method has ended.
    class OnExit
    {
    public:
        explicit OnExit(std::function<void()> action) : action_(std::move(action)) {}
        // A copy would run the action a second time from its own destructor.
        OnExit(const OnExit&) = delete;
        OnExit& operator=(const OnExit&) = delete;
        OnExit(OnExit&&) = delete;
        OnExit& operator=(OnExit&&) = delete;
        ~OnExit() { action_(); }

    private:
        std::function<void()> action_;
    };
    std::vector<std::string> trail;
    const VyrTask gate = VyrTask::Create(true);
    const VyrTask late = VyrTask::Create(true);
    const auto method = [](VyrTask gate, VyrTask late, std::vector<std::string>* trail) -> VyrTask
    {
        // Locals are destroyed in reverse order of declaration: `completesLate` goes first and
        // resumes the awaiter of `late`, then `ended` writes its entry. Swapping the two would put
        // "method ended" ahead of "late" in the trail.
        const OnExit ended([trail] { trail->push_back("method ended"); });
        const OnExit completesLate([late] { late.SetResult(); });
        co_await gate;
        trail->push_back("method");
        co_return;  // the locals go after this statement completes the task
    };
    AwaitThenRecord(late, &trail, "late").Coroutine();
    AwaitThenRecord(method(gate, late, &trail), &trail, "awaiter").Coroutine();
    gate.SetResult();
    EXPECT_EQ(trail, (std::vector<std::string>{"method", "late", "method ended", "awaiter"}));
}

TEST(MethodBuilderTest, AwaitOfACompletedMethodContinuesWhileThatMethodIsSuspended)
{
    const VyrTask gate = VyrTask::Create(true);
    int stage = 0;
    int after = -1;
    const VyrTask outer = AwaitsCompletedMethod(gate, &stage, &after);
    EXPECT_EQ(after, 1) << "continued at once, with the inner method still waiting";
    EXPECT_EQ(outer.Status(), AwaiterStatus::Succeeded);
    outer.GetResult();
    // The inner method is still suspended although its caller has finished and been read;
    // completing the gate lets it run to its end.
    gate.SetResult();
    EXPECT_EQ(stage, 2);
}

TEST(MethodBuilderTest, CompletedMethodHandsItsFailureToTheHook)
{
    ExceptionCapture hook;
    const auto fails = []() -> VyrTaskCompleted
    {
        throw std::runtime_error("completed method failed");
        co_return;
    };
    // The returned object carries no failure, so discarding it loses nothing: the hook has the
    // exception by the time the call returns.
    static_cast<void>(fails());
    EXPECT_EQ(hook.Messages(), std::vector<std::string>{"completed method failed"});
}

}  // namespace
}  // namespace Vyr
