/*
 * Test helpers for observing failures: one collects the exceptions handed to the task library's
 * hook for as long as it is in scope, the other turns a throw into a value that can be compared.
 * Both deal in `std::exception_ptr`, so a test can check that the very same exception object
 * arrived and not merely one with an equal message.
 */
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "tasks/ExceptionHandler.h"
#include "tasks/VyrTask.h"

namespace Vyr::Testing
{

/// Records what reaches `VyrTask::ExceptionHandler` while it lives, and leaves the hook as it
/// found it.
class ExceptionCapture
{
public:
    ExceptionCapture()
        : id_(VyrTask::ExceptionHandler.Add([this](const std::exception_ptr& e) { caught.push_back(e); }))
    {
    }
    // The registered handler holds `this`, so the object has to stay at one address until the
    // destructor removes that handler.
    ExceptionCapture(const ExceptionCapture&) = delete;
    ExceptionCapture& operator=(const ExceptionCapture&) = delete;
    ExceptionCapture(ExceptionCapture&&) = delete;
    ExceptionCapture& operator=(ExceptionCapture&&) = delete;
    ~ExceptionCapture() { VyrTask::ExceptionHandler.Remove(id_); }

    [[nodiscard]] std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const std::exception_ptr& e : caught)
        {
            messages.push_back(ExceptionMessage(e));
        }
        return messages;
    }

    std::vector<std::exception_ptr> caught;

private:
    ExceptionHandler::Id id_;
};

/// The exception a callable throws, or null.
template <typename Callable>
std::exception_ptr CatchFrom(Callable&& callable)
{
    try
    {
        callable();
    }
    catch (...)
    {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace Vyr::Testing
