#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "tasks/detail/ReportUnobserved.h"

namespace Vyr
{

/// A multicast hook for exceptions that no awaiter can receive: faults of fire-and-forget tasks
/// and exceptions thrown by cancellation callbacks. Handlers are added, not assigned; each one
/// is removed again by the id that `Add` returned, since callables have no equality of their own.
///
/// `Invoke` calls every handler in the order they were added, on the handlers present when it
/// starts. An exception thrown by a handler is written to the standard error stream and the
/// next handler still runs: the hook is the last stop of a failure, and a coroutine that fails
/// cannot carry a second exception out of its own failure path. With no handler at all, the
/// exception's text goes to the standard error stream, so a failure is never lost silently.
class ExceptionHandler
{
public:
    using Handler = std::function<void(const std::exception_ptr&)>;
    using Id = std::uint64_t;

    constexpr ExceptionHandler() noexcept = default;

    /// Adds a handler and returns the id that removes it.
    Id Add(Handler handler);
    /// Removes the handler added with `id`; false when there is none.
    bool Remove(Id id);
    [[nodiscard]] std::size_t Count() const noexcept { return handlers_.size(); }

    void Invoke(const std::exception_ptr& exception) const noexcept;

private:
    struct Entry
    {
        Id id;
        Handler handler;
    };

    std::vector<Entry> handlers_;
    Id nextId_ = 1;
};

}  // namespace Vyr
