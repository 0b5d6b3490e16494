/*
 * Keeps handlers in the order they were added and passes an unobserved exception to each of them,
 * with standard error as the fallback. Invoke works on a copy of the list, so handlers may change
 * the list while it runs.
 */
#include "tasks/ExceptionHandler.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

void WriteToStandardError(const char* what, const std::exception_ptr& exception) noexcept
{
    // Building the text can itself throw; the fallback writes only existing C strings, so nothing
    // escapes this noexcept function.
    try
    {
        const std::string text = std::string(what) + ExceptionToString(exception) + "\n";
        std::fputs(text.c_str(), stderr);
    }
    catch (...)
    {
        std::fputs(what, stderr);
        std::fputs("(its text could not be formed)\n", stderr);
    }
}

}  // namespace

ExceptionHandler::Id ExceptionHandler::Add(Handler handler)
{
    // Ids only count up: after adding 1 and 2 and removing 1, the next is 3, so an old id cannot
    // remove a newer handler.
    const Id id = nextId_++;
    handlers_.push_back(Entry{id, std::move(handler)});
    return id;
}

bool ExceptionHandler::Remove(Id id)
{
    const auto found =
        std::find_if(handlers_.begin(), handlers_.end(), [id](const Entry& entry) { return entry.id == id; });
    if (found == handlers_.end())
    {
        return false;
    }
    handlers_.erase(found);
    return true;
}

void ExceptionHandler::Invoke(const std::exception_ptr& exception) const noexcept
{
    if (handlers_.empty())
    {
        WriteToStandardError("Unobserved task exception: ", exception);
        return;
    }
    // A handler may add or remove handlers; this call keeps to the ones present now.
    std::vector<Handler> snapshot;
    // Copying a handler may throw. Then no handler runs, and the exception is printed instead.
    try
    {
        snapshot.reserve(handlers_.size());
        for (const Entry& entry : handlers_)
        {
            snapshot.push_back(entry.handler);
        }
    }
    catch (...)
    {
        WriteToStandardError("Unobserved task exception: ", exception);
        return;
    }
    for (const Handler& handler : snapshot)
    {
        try
        {
            handler(exception);
        }
        catch (...)
        {
            WriteToStandardError("Exception handler failed: ", std::current_exception());
        }
    }
}

}  // namespace Vyr
