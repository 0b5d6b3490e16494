/*
 * Records where an exception was built and turns a chain of exceptions into log text. The
 * constructor captures the stack without its own frame; ToString and ExceptionToString then call
 * each other once per nested Vyr exception, until one without an inner exception ends the chain.
 */
#include "core/errors/Exception.h"

#include <typeinfo>

namespace Vyr
{

// clang-tidy takes the inner exception's pointer, moved into its member, for an exception object
// made and never thrown.
Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)),
      inner_(std::move(inner)),  // NOLINT(bugprone-throw-keyword-missing)
      stack_(StackTrace::Capture(1))
{
}

// Entries of Data() are not part of this text; a caller that wants them has to print them itself.
std::string Exception::ToString() const
{
    std::string text(TypeName());
    if (!message_.empty())
    {
        text += ": ";
        text += message_;
    }
    if (inner_)
    {
        text += " ---> ";
        text += ExceptionToString(inner_);
        text += "\n   --- End of inner exception stack trace ---";
    }
    if (!stack_.Empty())
    {
        text += '\n';
        text += stack_.ToString();
    }
    return text;
}

std::string ExceptionToString(const std::exception_ptr& exception)
{
    if (!exception)
    {
        return {};
    }
    try
    {
        // Rethrowing gives access to the object behind the pointer. Exception derives from
        // std::exception, so its handler must stay first, or the type name and stack would be
        // lost.
        std::rethrow_exception(exception);
    }
    catch (const Exception& e)
    {
        return e.ToString();
    }
    catch (const std::exception& e)
    {
        return std::string(typeid(e).name()) + ": " + e.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}

std::string ExceptionMessage(const std::exception_ptr& exception)
{
    if (!exception)
    {
        return {};
    }
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}

}  // namespace Vyr
