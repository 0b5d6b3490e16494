#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "tasks/VyrTask.h"

namespace Vyr
{

/// How the entry ends a start-up that failed: the launcher's error box with the failure's text,
/// then the application quits, whichever button was pressed. The box needs the launcher texts for
/// its captions; when they are not loaded (the failure may be that they cannot be), it is captioned
/// with built-in English texts instead. Main thread.
class StartUpFailure
{
public:
    StartUpFailure() = delete;

    static constexpr std::string_view Title = "error";
    /// The sure button's caption when the launcher texts are missing.
    static constexpr std::string_view BuiltInSure = "OK";
    static constexpr std::string_view BuiltInCancel = "Cancel";

    /// Shows the box for `failure` (the first line of its message) and quits with the launcher's
    /// failure code once it is answered. When no box can be shown (no UI
    /// toolkit, no launcher UI package) the reason is logged and the application quits at once.
    static VyrTask ShowAndQuit(std::exception_ptr failure);

    /// Whether the launcher texts are loaded.
    [[nodiscard]] static bool LauncherTextsLoaded() noexcept;
};

}  // namespace Vyr
