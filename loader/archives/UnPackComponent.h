#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/Singleton.h"
#include "loader/archives/UnPackResult.h"
#include "loader/config/ZipFilesInfo.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// Turns a resource archive into files of the built-in resource root. On one worker-pool thread
/// it unscrambles the archive into its temporary file and unzips that; both phases report on the
/// main thread. After success it records the archive's `MaxVer` as the local resource version and
/// deletes the archive. A damaged archive is deleted too, after a box, so that its caller can
/// fetch it again.
class UnPackComponent final : public Singleton<UnPackComponent>
{
public:
    /// (total bytes, current bytes).
    using ProgressCallback = std::function<void(std::int64_t total, std::int64_t current)>;

    /// The archive key the archive build scrambles with unless configured otherwise.
    static constexpr std::uint16_t DefaultArchiveKey = 0x6B2E;

    /// The 16-bit archive key, shared with the tool that builds the archives: every byte of an
    /// archive is XORed with its high byte. Read when a run starts.
    std::uint16_t ArchiveKey = DefaultArchiveKey;

    /// The archive's `Size` during a run.
    [[nodiscard]] std::int64_t TotalDownloadBytes() const noexcept
    {
        return state_->Shared->Total.load(std::memory_order_relaxed);
    }
    /// The compressed bytes unzipped so far; written by the worker, readable at any time.
    [[nodiscard]] std::int64_t CurrentDownloadBytes() const noexcept
    {
        return state_->Shared->Current.load(std::memory_order_relaxed);
    }
    /// The unzip progress receiver of the latest run; may be empty.
    [[nodiscard]] const ProgressCallback& Progress() const noexcept { return state_->Progress; }

    /// Unpacks the record's archive. `onprogress` gets (`Size`, compressed bytes unzipped so far)
    /// after each entry, `Decryptprogress` (archive length, bytes unscrambled so far) after each
    /// block; both run on the main thread and may be empty. Completes with how the run ended (see
    /// `UnPackResult`); faults with an exception of the unscrambling or of the unzipping other
    /// than a damaged archive, after removing the temporary file. Throws ArgumentException for a
    /// record whose name is not a plain file name.
    [[nodiscard]] VyrTaskT<UnPackResult> Start(std::optional<ZipFileInfo> zipFileInfo,
                                               ProgressCallback onprogress, ProgressCallback Decryptprogress);

private:
    // What the worker writes and anyone reads.
    struct Counters
    {
        std::atomic<std::int64_t> Total{0};
        std::atomic<std::int64_t> Current{0};
    };
    // Main thread only. A run holds it, and the worker's reports reach it only while it lives, so
    // a run that outlives the component (the frame loop closed) touches nothing freed.
    struct State
    {
        std::shared_ptr<Counters> Shared = std::make_shared<Counters>();
        ProgressCallback Progress;
    };
    class Work;

    static VyrTaskT<UnPackResult> Run(std::shared_ptr<State> state, std::uint16_t key,
                                      std::optional<ZipFileInfo> zipFileInfo, ProgressCallback onprogress,
                                      ProgressCallback Decryptprogress);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Vyr::Client
