/*
 * Keeps the main thread's id in one atomic, where a default-constructed id means that no thread is
 * bound. Bind and Unbind overwrite it, while IsCurrent compares the caller with it and claims it
 * when it is empty.
 */
#include "core/MainThread.h"

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

std::atomic<std::thread::id>& Bound()
{
    static std::atomic<std::thread::id> bound{};
    return bound;
}

}  // namespace

void MainThread::Bind() noexcept
{
    Bound().store(std::this_thread::get_id(), std::memory_order_release);
}

void MainThread::Unbind() noexcept
{
    Bound().store(std::thread::id{}, std::memory_order_release);
}

bool MainThread::IsCurrent() noexcept
{
    const std::thread::id current = std::this_thread::get_id();
    std::thread::id bound = Bound().load(std::memory_order_acquire);
    // When two threads race for the empty slot, the loser's failed exchange loads the winner's id
    // into bound, so the comparison below correctly returns false.
    if (bound == std::thread::id{} &&
        Bound().compare_exchange_strong(bound, current, std::memory_order_acq_rel))
    {
        return true;
    }
    return bound == current;
}

void MainThread::ThrowOffMainThread(std::string_view user)
{
    std::ostringstream text;
    text << user << " is used off the main thread (on thread " << std::this_thread::get_id()
         << ", the main thread is " << Bound().load(std::memory_order_relaxed)
         << "): it is not thread-safe; hand the work back through MainThreadSynchronizationContext";
    throw InvalidOperationException(text.str());
}

}  // namespace Vyr
