#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Singleton.h"
#include "loader/archives/UpdateResult.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// Brings the local resources up to the version the remote version description demands by
/// downloading one update archive and checking it; unpacking it is `UnPackComponent`'s step.
/// While it runs it keeps the byte counts of the download for the start window's display. Main
/// thread; the archive check runs on the worker pool.
class UpdateResComponent final : public Singleton<UpdateResComponent>
{
public:
    /// (total bytes, current bytes).
    using ProgressCallback = std::function<void(std::int64_t total, std::int64_t current)>;

    /// The size of the archive being downloaded, from its record, set before the download starts.
    [[nodiscard]] std::int64_t TotalDownloadBytes() const noexcept { return counters_->Total; }
    /// The byte count of the latest progress report of the download.
    [[nodiscard]] std::int64_t CurrentDownloadBytes() const noexcept { return counters_->Current; }

    /// False without a remote version description or with updates switched off in the package
    /// configuration; otherwise whether the local resource version is below the remote
    /// `ZipResMinVer`. Throws NullReferenceException before the package configuration was read.
    [[nodiscard]] bool IsNeedUpdate() const;

    /// Runs the update until an archive is downloaded and passes its check, or the local version
    /// needs none. Each pass reads the local version and the list again; a missing archive, a
    /// failed download or a failed check shows a box and starts the next pass, a failed check
    /// after deleting the archive. `onprogress` (required) gets each download report after
    /// `CurrentDownloadBytes`. Faults only with an exception of a step (a list that cannot be
    /// fetched or does not parse, a file that cannot be written).
    [[nodiscard]] VyrTaskT<UpdateResult> Start(ProgressCallback onprogress);

private:
    // Shared with a running update, which may outlive the component when the frame loop closes.
    struct Counters
    {
        std::int64_t Total = 0;
        std::int64_t Current = 0;
    };

    static VyrTaskT<UpdateResult> Run(std::shared_ptr<Counters> counters, ProgressCallback onprogress);

    std::shared_ptr<Counters> counters_ = std::make_shared<Counters>();
};

}  // namespace Vyr::Client
