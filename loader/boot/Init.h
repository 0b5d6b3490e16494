#pragma once

#include <memory>

#include "core/logging/LogLevel.h"
#include "loader/boot/EntryComponent.h"
#include "loader/config/PackageInfo.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// The component through which the engine enters the program. The engine creates it with the
/// start scene; when the engine starts it, it keeps its object across scene loads, logs the
/// process's unhandled exceptions, registers the framework's singletons with the frame loop and
/// starts the start-up sequence (`StartGame`). From then on it forwards the engine's frame,
/// late-frame and quit callbacks to `Game`. Main thread.
///
/// The start-up reads the package configuration, passes the review-time gate, shows the logo and
/// start windows, waits for the platform SDK's consent step, initialises preferences, language and
/// the device-id query, opens the log file, registers the launcher's update components, loads the
/// launcher texts and starts the start window's steps. A failure on that road shows the error box
/// and quits the application rather than leave a start window that never moves.
class Init : public EntryComponent
{
public:
    /// Set on the start scene's object; the effective level comes from the package configuration.
    Vyr::LogLevel LogLevel = Vyr::LogLevel::Debug;
    /// Set on the start scene's object; the symbol-file switch the code loader reads is
    /// `Options.IsLoadDllPbd`.
    bool IsLoadDllPbd = false;

    /// The start-up sequence: configuration, review gate, windows, consent, preferences,
    /// language, then `InitGame`.
    VyrTask StartGame();
    /// "PackageInfo.txt" of the packaged files, parsed; also the base addresses of both
    /// multi-address clients.
    VyrTaskT<std::shared_ptr<Client::PackageInfo>> GetPackageInfo();
    /// Asks the platform SDK every 300 ms, the first time at once, until its consent step is done.
    /// Off Android there is no consent step to wait for.
    VyrTask CheckAuthorizationIsFinish();
    /// Hands the configuration to `Package` and starts the device-id query without waiting for it.
    void InitPackageInfo(std::shared_ptr<Client::PackageInfo> info);
    /// The second half of the start-up: log file, first-start facts, start-mark 50, the update
    /// components, the log level, the launcher texts, and the start window's steps.
    VyrTask InitGame();
    /// Opens the log file under the persistent data's "/LogFiles" and makes it the logger's sink;
    /// not on Windows or in the web player. A failure goes to the engine console.
    void InitLog();
    /// Uploads every file of the application data's "/Crash" folder to the log address; for the
    /// hot-update code. Ends successfully whatever happens (failures are logged).
    VyrTask SyncCrashlog();

    /// Milliseconds between two questions of the consent wait.
    static constexpr std::int64_t AuthorizationPollDelay = 300;

protected:
    /// The creation-time set-up.
    void Start() override;
    /// Closes the frame loop, then takes the logger back from the asset-package system.
    void OnApplicationQuit() override;
};

}  // namespace Vyr
