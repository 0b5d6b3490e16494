#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Vyr::Client
{

/// What the launcher windows ask of the application around them: to end it, and to open an
/// address in the device's browser. Main thread only.
class LauncherApplication
{
public:
    LauncherApplication() = delete;

    /// The start-up ended on an error (the error box, a refused entry).
    static constexpr int FailedExitCode = 1;
    /// The player left to install a newer application (the update boxes).
    static constexpr int UpdateExitCode = 2;

    /// Asks the running engine to quit at the end of the frame; the first code asked for stands.
    /// Without an engine it says so on the console.
    static void Quit(int exitCode);

    /// Whether `url` is an http or https address (the scheme in any case).
    [[nodiscard]] static bool IsWebAddress(std::string_view url) noexcept;
    /// Opens `url` with the device's browser when it is an http or https address; anything else
    /// is logged as an error and not opened, so that a description from the servers cannot make
    /// the device open another kind of address.
    static bool OpenWebAddress(std::string_view url);

    /// What an error box shows of an exception: the first line of its message. The whole text,
    /// with its type, inner exceptions and stacks, belongs in the log.
    [[nodiscard]] static std::string BoxText(const std::exception_ptr& exception);
};

}  // namespace Vyr::Client
