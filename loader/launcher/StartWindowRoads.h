#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors/Exception.h"
#include "loader/config/ZipFilesInfo.h"
#include "runtime/progress/PreProgress.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// The start window's calls into the code loader (`CodeLoader`) and the resource-archive road
/// (`InitResComponent`, `UpdateResComponent`, `UnPackComponent`), which are built beside it.
/// Until they are wired in directly, whoever runs the start-up hands them over with
/// `StartWindow::SetRoads`; a road left unset fails its step with NotImplementedException.
struct StartWindowRoads
{
    /// A (total, current) byte report.
    using ByteProgress = std::function<void(std::int64_t total, std::int64_t current)>;

    /// Registers the code loader with the frame loop and awaits its `LoadDllAsync`.
    std::function<VyrTask()> LoadCode;
    /// The code loader's `StartAsync`: the hot-update entry's "Init" and "Start".
    std::function<void()> StartCode;
    /// The code loader's `EndAsync`: the entry's "End".
    std::function<void()> EndCode;
    /// The code loader's `GetLoadProgressAsync`: the entry's "GetLoadProgress".
    std::function<PreProgress()> GetLoadProgress;

    /// `InitResComponent.Start(progress)`.
    std::function<VyrTask(ByteProgress)> InitArchives;
    /// `UpdateResComponent.IsNeedUpdate()`.
    std::function<bool()> IsArchiveUpdateNeeded;
    /// `UpdateResComponent.Start(progress)`: the archive of a successful result, else none.
    std::function<VyrTaskT<std::optional<ZipFileInfo>>(ByteProgress)> UpdateArchive;
    /// `UnPackComponent.Start(archive, unpack progress, decryption progress)`.
    std::function<VyrTask(ZipFileInfo, ByteProgress unpack, ByteProgress decrypt)> UnpackArchive;
};

/// `road`, or NotImplementedException naming it when the start-up did not hand it over.
template <typename Road>
const Road& RequireRoad(const Road& road, std::string_view name)
{
    if (!road)
    {
        throw NotImplementedException("the start window's road \"" + std::string(name) +
                                      "\" is not wired in");
    }
    return road;
}

}  // namespace Vyr::Client
