#pragma once

#include <string_view>

namespace Vyr
{

/// The thread that the single-threaded parts of the framework belong to: tasks and cancellation
/// tokens, the object pool, the event system and the entities. It is the thread that the frame
/// loop declares (the main-thread synchronization context is made on it), or, until one is
/// declared, the first thread that asks.
///
/// Debug builds check it: `Check` throws `InvalidOperationException` when called off the main
/// thread, so that, say, a task touched from a worker fails at that call instead of corrupting
/// state that nothing locks. Release builds compile `Check` away; `IsMainThread` works in both.
class MainThread
{
public:
    /// True in builds that check (those without NDEBUG).
    static constexpr bool Checked =
#if defined(NDEBUG)
        false;
#else
        true;
#endif

    MainThread() = delete;

    /// Makes the calling thread the main thread from now on.
    static void Declare() noexcept;

    /// True on the main thread. While none is declared, the calling thread becomes it.
    [[nodiscard]] static bool IsMainThread() noexcept;

    /// In builds that check, throws `InvalidOperationException` ("<what> is used off the main
    /// thread ...") when the calling thread is not the main thread; in release builds does
    /// nothing and costs nothing.
    static void Check(std::string_view what)
    {
        if constexpr (Checked)
        {
            if (!IsMainThread())
            {
                ThrowOffMainThread(what);
            }
        }
    }

private:
    [[noreturn]] static void ThrowOffMainThread(std::string_view what);
};

}  // namespace Vyr
