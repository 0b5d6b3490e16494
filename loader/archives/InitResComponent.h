#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "loader/config/ZipFilesInfo.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// Brings the local resources up to what the application package carries (after an install or
/// an application update): discards an asset cache older than the packaged resources, copies the
/// packaged resource archive to the archive directory, has it unpacked and records the new local
/// resource version. Main thread; the unpacking runs on the worker pool.
class InitResComponent final : public Singleton<InitResComponent>
{
public:
    /// (total, current).
    using ProgressCallback = std::function<void(std::int64_t total, std::int64_t current)>;

    /// The scale of `Start`'s progress: copy 0 to 3000, unscrambling 3000 to 4000, unzipping 4000
    /// to 10000.
    static constexpr std::int64_t ProgressScale = 10000;

    /// Runs the initialisation. `onprogress`, when given, gets (0, p) with p on `ProgressScale`
    /// over the three phases; a phase that reports a total of 0 shows its start value. A packaged
    /// archive that cannot be unpacked is copied and unpacked again (after its box). Faults only
    /// with an exception of a step: the packaged list cannot be read or does not parse, a file
    /// cannot be written, the cache root is not one that may be deleted.
    VyrTask Start(ProgressCallback onprogress);

    /// Reads the packaged list `zipName`, decrypting it with `seedkey` when that is not empty,
    /// picks the archive for local version 0 and copies the packaged archive `seedkey` + `Name`
    /// to its archive file, in up to 3 attempts. The record, or none (logged) when the list is
    /// empty, has no such archive, names it with anything but a plain file name, or every
    /// attempt failed. `onprogress`, when given, gets (`Size`, bytes copied).
    static VyrTaskT<std::optional<ZipFileInfo>> CopyZip(std::string zipName, ProgressCallback onprogress,
                                                        std::string seedkey);
};

}  // namespace Vyr::Client
