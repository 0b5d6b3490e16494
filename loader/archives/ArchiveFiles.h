#pragma once

#include <string>
#include <string_view>

#include "loader/config/ZipFilesInfo.h"

namespace Vyr::Client
{

/// Where the files of one resource archive lie: the archive directory "ZipDir" in the asset cache
/// root, the archive file in it under the record's `Name`, and the unscrambled temporary file
/// beside it. The packaged-archive copy, the update download, its check, the deletion of a bad
/// archive and the unpacking all use these paths, so each finds what the others left.
class ArchiveFiles
{
public:
    ArchiveFiles() = delete;

    /// The archive directory: the asset cache root + "/" + `ZipFilesInfo::ZipDirName`.
    [[nodiscard]] static std::string Directory();

    /// Whether `name` names a file directly in the archive directory: not empty, not "." or "..",
    /// and without "/", "\" or NUL. Archive names come from the server, so anything else could
    /// put the archive, or the deletion of a bad one, anywhere.
    [[nodiscard]] static bool IsPlainFileName(std::string_view name) noexcept;

    /// The archive file of `record`: the archive directory + "/" + `Name`. Throws
    /// ArgumentException when `Name` is not a plain file name.
    [[nodiscard]] static std::string PathOf(const ZipFileInfo& record);

    /// The unscrambled copy that the unpacking extracts from: the archive file + ".tmp".
    [[nodiscard]] static std::string TemporaryPathOf(std::string_view archivePath);

    /// Removes an archive file with what a resumable download keeps beside it, so that the next
    /// download starts from nothing. Missing files are fine; a failing removal throws.
    static void Delete(const std::string& archivePath);
};

}  // namespace Vyr::Client
