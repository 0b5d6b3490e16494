#pragma once

#include <string_view>

namespace Vyr
{

/// Whether this build checks that the main-thread-only services (object pool, event system,
/// entity tree) are used on the main thread. Debug builds check; release builds compile the
/// checks away.
#ifdef NDEBUG
inline constexpr bool ChecksMainThread = false;
#else
inline constexpr bool ChecksMainThread = true;
#endif

/// The thread the frame loop runs on. The main-thread synchronization context binds it when it is
/// made; until something binds it, the first thread that is checked becomes the main thread. The
/// frame loop's close forgets it, so a new game may run on another thread.
class MainThread
{
public:
    MainThread() = delete;

    /// Makes the calling thread the main thread.
    static void Bind() noexcept;
    /// Forgets the main thread; the next check or `Bind` picks one again.
    static void Unbind() noexcept;
    /// Whether the calling thread is the main thread (binding it when none is bound yet).
    [[nodiscard]] static bool IsCurrent() noexcept;

    /// In checking builds, throws InvalidOperationException naming `user` when the calling thread
    /// is not the main thread. Costs nothing in release builds.
    static void Check(std::string_view user)
    {
        if constexpr (ChecksMainThread)
        {
            if (!IsCurrent())
            {
                ThrowOffMainThread(user);
            }
        }
    }

private:
    [[noreturn]] static void ThrowOffMainThread(std::string_view user);
};

}  // namespace Vyr
