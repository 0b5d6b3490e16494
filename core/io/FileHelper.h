#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vyr
{

/// Folder walking, cleaning and copying.
class FileHelper
{
public:
    FileHelper() = delete;

    /// The files of `dir` whose names match `searchPattern` ("*" and "?" wildcards), then those of
    /// each sub-folder, depth first; names within a folder in byte order.
    [[nodiscard]] static std::vector<std::string> GetAllFiles(const std::string& dir,
                                                              std::string_view searchPattern = "*");
    static void GetAllFiles(std::vector<std::string>& files, const std::string& dir,
                            std::string_view searchPattern = "*");

    /// Empties the folder (sub-folders first, then files) and keeps it; a missing folder is fine.
    static void CleanDirectory(const std::string& dir);

    /// Copies the tree of `srcDir` into `tgtDir`, overwriting files. Each file is written under a
    /// temporary name and renamed over the old one once on disk, so a failed copy leaves the old
    /// file whole. A target inside the source (whole path components, ignoring case) throws
    /// before anything is copied.
    static void CopyDirectory(const std::string& srcDir, const std::string& tgtDir);

    /// Renames every file of the tree whose name ends with `extensionName` so that it ends with
    /// `newExtensionName` instead.
    static void ReplaceExtensionName(const std::string& srcDir, std::string_view extensionName,
                                     std::string_view newExtensionName);
};

}  // namespace Vyr
