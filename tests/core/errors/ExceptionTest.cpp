/*
 * Checks how exceptions turn into text and how their kinds relate. An exception's text holds its
 * type, its message, any inner exception after an arrow, and the stack from where it was
 * constructed. The free functions do the same for an exception_ptr, whatever it holds.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

// Kept out of line, so an optimised build still has its frame on the stack of construction.
[[noreturn, gnu::noinline]] void ThrowFromNamedFunction()
{
    throw InvalidOperationException("it broke");
}

TEST(ExceptionTest, TextStartsWithTypeAndMessageThenTheStackOfConstruction)
{
    try
    {
        ThrowFromNamedFunction();
    }
    catch (const Exception& e)
    {
        const std::string text = e.ToString();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(text.rfind("Vyr.InvalidOperationException: it broke\n", 0), 0U) << text;
        EXPECT_NE(text.find("ThrowFromNamedFunction"), std::string::npos) << text;
    }
}

TEST(ExceptionTest, KindsCatchAsTheirBases)
{
    // The macro catches by the named base, so each line fails if the thrown kind stops deriving
    // from it.
    EXPECT_THROW(throw ArgumentNullException("x"), ArgumentException);
    EXPECT_THROW(throw ObjectDisposedException("x"), InvalidOperationException);
    EXPECT_THROW(throw KeyNotFoundException("x"), Exception);
}

TEST(ExceptionTest, InnerExceptionTextFollowsTheOuterMessage)
{
    const auto inner = std::make_exception_ptr(FormatException("bad digit"));
    const ArgumentException outer("bad argument", inner);
    const std::string text = outer.ToString();
    EXPECT_NE(text.find("Vyr.ArgumentException: bad argument ---> Vyr.FormatException: bad digit"),
              std::string::npos)
        << text;
}

TEST(ExceptionTest, TextOfForeignExceptions)
{
    EXPECT_NE(ExceptionToString(std::make_exception_ptr(std::runtime_error("boom"))).find(": boom"),
              std::string::npos);
    // An int has no message to show, so a fixed text stands in, while a null pointer gives an
    // empty text.
    EXPECT_EQ(ExceptionToString(std::make_exception_ptr(42)), "unknown exception");
    EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(NotSupportedException("nope"))), "nope");
    EXPECT_EQ(ExceptionToString(nullptr), "");
}

}  // namespace
}  // namespace Vyr
