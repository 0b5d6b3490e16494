#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "loader/config/ZipFilesInfo.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// The three steps of the resource-archive update: find the archive for the local version in a
/// release's archive list, download it with resume, and check it by size and CRC-32. Main thread;
/// the check itself runs on the worker pool.
class UpdateResHelper
{
public:
    UpdateResHelper() = delete;

    /// (total bytes, current bytes).
    using ProgressCallback = std::function<void(std::int64_t total, std::int64_t current)>;

    /// The archive for `ilocalResVer` in the list `resDir` + "/" + `ziplistFile`, fetched with a
    /// 3 s time-out from the content servers in turn (an absolute address from itself); none, with
    /// an error log, when the list has none, or has one whose name is not a plain file name.
    /// Faults when the list cannot be fetched or does not parse.
    static VyrTaskT<std::optional<ZipFileInfo>> GetUpdateFileInfo(std::int32_t ilocalResVer,
                                                                  std::string resDir,
                                                                  std::string ziplistFile);

    /// Downloads the archive `resDir` + "/" + `Name` (with a fresh random query value) into its
    /// archive file, continuing a partial one. "" when the file is complete, also at once,
    /// without a request, when it is already at least `Size` long; else the download's error
    /// text. `onprogress`, when given, gets (`Size`, bytes on disk) each frame of the download.
    static VyrTaskT<std::string> DownloadRes(std::string resDir, ZipFileInfo zipFileInfo,
                                             ProgressCallback onprogress);

    /// The check of the record's archive file against its `Size` and `CRC`, run on the worker
    /// pool, as a `FileVerifyResult` code; 1 without a record.
    static VyrTaskT<int> Verifying(std::optional<ZipFileInfo> zipFileInfo);

    /// The same check of any file, on the calling thread: length first, then the CRC-32 of the
    /// whole file.
    [[nodiscard]] static int UnPuckInThread(const std::string& tempFilePath, std::uint32_t CRC,
                                            std::int64_t size);
};

}  // namespace Vyr::Client
