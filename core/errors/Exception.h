#pragma once

#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "core/errors/StackTrace.h"

namespace Vyr
{

/// Base of every exception the runtime throws. It carries the type's name, a message, the
/// exception that caused it, free-form data, and the stack where it was constructed, so a log
/// line can say where a failure started even after it has travelled through awaiting tasks.
class Exception : public std::exception
{
public:
    explicit Exception(std::string message = {}, std::exception_ptr inner = nullptr);

    /// The full name of the exception's type, as it appears in the text form.
    [[nodiscard]] virtual std::string_view TypeName() const noexcept { return "Vyr.Exception"; }

    [[nodiscard]] const std::string& Message() const noexcept { return message_; }
    [[nodiscard]] const std::exception_ptr& InnerException() const noexcept { return inner_; }
    [[nodiscard]] const StackTrace& Stack() const noexcept { return stack_; }

    /// Free-form facts attached by code the exception passes through; the logger prints a
    /// "StackTrace" entry before the exception's own text.
    [[nodiscard]] std::map<std::string, std::string>& Data() noexcept { return data_; }
    [[nodiscard]] const std::map<std::string, std::string>& Data() const noexcept { return data_; }

    /// "TypeName: message", the inner exception's text behind " ---> ", then the stack lines.
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    std::exception_ptr inner_;
    std::map<std::string, std::string> data_;
    StackTrace stack_;
};

/// The text form of any exception: `Exception::ToString()` for ours, "std::exception: what()"
/// style for the standard library's, and a fixed text for anything else that was thrown.
[[nodiscard]] std::string ExceptionToString(const std::exception_ptr& exception);

/// The message of any exception (no type name, no stack).
[[nodiscard]] std::string ExceptionMessage(const std::exception_ptr& exception);

class InvalidOperationException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override
    {
        return "Vyr.InvalidOperationException";
    }
};

class NotSupportedException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.NotSupportedException"; }
};

class NotImplementedException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override
    {
        return "Vyr.NotImplementedException";
    }
};

class ArgumentException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.ArgumentException"; }
};

class ArgumentNullException : public ArgumentException
{
public:
    using ArgumentException::ArgumentException;
    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException
{
public:
    using ArgumentException::ArgumentException;
    [[nodiscard]] std::string_view TypeName() const noexcept override
    {
        return "Vyr.ArgumentOutOfRangeException";
    }
};

class KeyNotFoundException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.KeyNotFoundException"; }
};

class FormatException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.FormatException"; }
};

class IndexOutOfRangeException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override
    {
        return "Vyr.IndexOutOfRangeException";
    }
};

class NullReferenceException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.NullReferenceException"; }
};

class ObjectDisposedException : public InvalidOperationException
{
public:
    using InvalidOperationException::InvalidOperationException;
    [[nodiscard]] std::string_view TypeName() const noexcept override
    {
        return "Vyr.ObjectDisposedException";
    }
};

class IOException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.IOException"; }
};

}  // namespace Vyr
