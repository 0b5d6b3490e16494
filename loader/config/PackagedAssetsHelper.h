#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The files packaged inside the application, by their path in the package ("PackageInfo.txt").
/// On a device they are read through the application's activity; off Android they are the files
/// of the streaming-assets folder. A path that leaves the package (absolute, or with "." or ".."
/// parts) names no packaged file.
class PackagedAssetsHelper
{
public:
    PackagedAssetsHelper() = delete;

    /// Whether the file is packaged. The first answer for a path is kept and given again for the
    /// rest of the process.
    [[nodiscard]] static bool FileExists(const std::string& filePath);
    /// The file's bytes, or nullopt when it is not packaged. Not cached.
    [[nodiscard]] static std::optional<std::vector<std::byte>> ReadAllBytes(const std::string& filePath);

private:
    static std::mutex cacheMutex;
    static std::map<std::string, bool, std::less<>> existsCache;
};
