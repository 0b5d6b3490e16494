#include "core/MainThread.h"

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "core/Exception.h"

namespace Vyr
{
namespace
{

// Any thread may ask, so the id is atomic; it changes only when the frame loop declares it. A
// function's static, so that static initialisers elsewhere may ask already.
std::atomic<std::thread::id>& Main() noexcept
{
    static std::atomic<std::thread::id> main;
    return main;
}

}  // namespace

void MainThread::Declare() noexcept
{
    Main().store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool MainThread::IsMainThread() noexcept
{
    const std::thread::id current = std::this_thread::get_id();
    std::thread::id main = Main().load(std::memory_order_relaxed);
    if (main == std::thread::id())
    {
        // None yet: the first thread that asks becomes the main thread.
        if (Main().compare_exchange_strong(main, current, std::memory_order_relaxed))
        {
            return true;
        }
    }
    return main == current;
}

void MainThread::ThrowOffMainThread(std::string_view what)
{
    std::ostringstream text;
    text << what << " is used off the main thread (on thread " << std::this_thread::get_id()
         << ", the main thread is " << Main().load(std::memory_order_relaxed)
         << "): it is not thread-safe; hand the work back through MainThreadSynchronizationContext";
    throw InvalidOperationException(text.str());
}

}  // namespace Vyr
