#pragma once

#include <memory>
#include <string_view>

#include "core/logging/LogLevel.h"
#include "loader/boot/EntryComponent.h"
#include "loader/config/PackageInfo.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// The entry component of the battle test scenes, placed instead of `Init`: it starts the
/// framework and the hot-update code without the launcher (no windows, consent wait, version
/// check, resource update or log file). It reads the package configuration from the desktop
/// resource folder, initialises the asset packages, loads the code and calls the battle test's
/// entry "Vyr.BattleTestEntry.Start" of the hotfix module. Main thread.
///
/// The launcher texts and the launcher's UI package are loaded before anything can show a box,
/// so that the asset packages' error boxes can be shown here too.
class BattleTestInit : public EntryComponent
{
public:
    /// The configuration, relative to the process's working directory.
    static constexpr std::string_view PackageInfoPath = "PlatformRes/StreamingAssets/Windows/PackageInfo.txt";
    static constexpr std::string_view EntryType = "Vyr.BattleTestEntry";

    /// Set on the scene's object; it becomes `Options.LogLevel`.
    Vyr::LogLevel LogLevel = Vyr::LogLevel::Debug;

    /// Preferences, configuration and language, then the asset packages, the code and the
    /// battle entry. A failure after the configuration is logged and ends the task normally.
    VyrTask InitGame();
    /// The configuration file of the desktop resource folder, parsed.
    VyrTaskT<std::shared_ptr<Client::PackageInfo>> GetPackageInfo();
    /// Hands the configuration to `Package` and starts the device-id query without waiting for it.
    void InitPackageInfo(std::shared_ptr<Client::PackageInfo> info);

protected:
    /// The creation-time set-up.
    void Start() override;
    /// Closes the frame loop.
    void OnApplicationQuit() override;
};

}  // namespace Vyr
