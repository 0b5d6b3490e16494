#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/ILogger.h"

namespace Vyr::Assets
{

class ResourcePackage;

/// The asset-package system's front: packages by name, the default package, the roots of the
/// packaged files and of the cache, the logger and the per-frame operation step. Main thread.
class AssetSystem
{
public:
    AssetSystem() = delete;

    /// The system's short name.
    static constexpr std::string_view ShortName = "VyrAssets";

    /// Makes the system ready; a second call only replaces the logger. Hooks the operation step
    /// into the running engine's frames when there is an engine.
    static void Initialize(std::shared_ptr<ILogger> logger = nullptr);
    [[nodiscard]] static bool Initialized() noexcept;
    /// Drops every package and running operation; the roots are kept.
    static void Destroy();

    static void SetOperationSystemMaxTimeSlice(std::int64_t milliseconds);

    /// Throws InvalidOperationException when a package of that name exists.
    static ResourcePackage& CreatePackage(const std::string& packageName);
    /// Null when there is no such package.
    [[nodiscard]] static ResourcePackage* TryGetPackage(std::string_view packageName);
    /// Throws InvalidOperationException when there is no such package.
    [[nodiscard]] static ResourcePackage& GetPackage(std::string_view packageName);
    [[nodiscard]] static bool ContainsPackage(std::string_view packageName);
    static void SetDefaultPackage(ResourcePackage& package);
    /// Null until a default package is set.
    [[nodiscard]] static ResourcePackage* DefaultPackage() noexcept;

    /// Where the packaged files of every package are: "Packages" under the running application's
    /// streaming assets, unless set. An empty text goes back to that.
    static void SetBuildinRoot(std::string root);
    [[nodiscard]] static std::string GetBuildinRoot();
    /// The folder under which each package keeps its cache, the application's asset cache:
    /// "AssetCache" under its persistent data, unless set. An empty text goes back to that.
    static void SetCacheRoot(std::string root);
    [[nodiscard]] static std::string GetCacheRoot();
    /// The web-request address of a local file: "file://" and the absolute path.
    [[nodiscard]] static std::string ConvertToWWWPath(std::string_view path);

    /// Advances the running operations within the time slice. Called each frame.
    static void Update();

    // The system's log lines, for its own parts.
    static void LogInfo(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception_ptr& exception);
};

}  // namespace Vyr::Assets
