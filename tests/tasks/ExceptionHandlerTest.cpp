/*
 * Exercises the exception hook on local `ExceptionHandler` objects, so nothing registered here
 * touches the hook that tasks share. The cases register handlers, or none, call `Invoke` with an
 * exception made on the spot, and then check which handlers ran, in which order, and what was
 * written to standard error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "tasks/ExceptionHandler.h"

namespace Vyr
{
namespace
{

TEST(ExceptionHandlerTest, HandlersRunInOrderAndLeaveByTheirId)
{
    ExceptionHandler hook;
    std::vector<std::string> calls;
    const ExceptionHandler::Id first =
        hook.Add([&](const std::exception_ptr& e) { calls.push_back("first:" + ExceptionMessage(e)); });
    const ExceptionHandler::Id second =
        hook.Add([&](const std::exception_ptr& e) { calls.push_back("second:" + ExceptionMessage(e)); });
    EXPECT_NE(first, second);
    EXPECT_EQ(hook.Count(), 2U);

    hook.Invoke(std::make_exception_ptr(std::runtime_error("a")));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:a", "second:a"}));

    // Removing the same id twice reports false the second time and leaves the other handler in
    // place: two calls from the first `Invoke` and one from the second make three.
    EXPECT_TRUE(hook.Remove(first));
    EXPECT_FALSE(hook.Remove(first));
    hook.Invoke(std::make_exception_ptr(std::runtime_error("b")));
    EXPECT_EQ(calls.back(), "second:b");
    EXPECT_EQ(calls.size(), 3U);
}

TEST(ExceptionHandlerTest, ThrowingHandlerDoesNotStopTheOthers)
{
    ExceptionHandler hook;
    int reached = 0;
    // Registered first on purpose: `reached` can only become 1 if `Invoke` catches this exception
    // and goes on to the next handler.
    hook.Add([](const std::exception_ptr&) { throw std::runtime_error("handler failed"); });
    hook.Add([&](const std::exception_ptr&) { ++reached; });
    testing::internal::CaptureStderr();
    hook.Invoke(std::make_exception_ptr(std::runtime_error("original")));
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reached, 1);
    EXPECT_NE(written.find("handler failed"), std::string::npos);
}

TEST(ExceptionHandlerTest, HandlerAddedWhileInvokingWaitsForTheNextException)
{
    ExceptionHandler hook;
    int lateCalls = 0;
    // The second `Invoke` runs this outer handler again, which adds one more inner handler;
    // `lateCalls` still ends at 1 because that newest one has to wait too.
    hook.Add([&](const std::exception_ptr&) { hook.Add([&](const std::exception_ptr&) { ++lateCalls; }); });
    hook.Invoke(std::make_exception_ptr(std::runtime_error("one")));
    EXPECT_EQ(lateCalls, 0);
    hook.Invoke(std::make_exception_ptr(std::runtime_error("two")));
    EXPECT_EQ(lateCalls, 1);
}

TEST(ExceptionHandlerTest, WithoutHandlersTheExceptionIsWrittenToStandardError)
{
    const ExceptionHandler hook;
    testing::internal::CaptureStderr();
    hook.Invoke(std::make_exception_ptr(InvalidOperationException("nobody listens")));
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Vyr.InvalidOperationException: nobody listens"), std::string::npos) << written;
}

}  // namespace
}  // namespace Vyr
