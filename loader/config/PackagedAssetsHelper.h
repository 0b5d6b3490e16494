#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The files packaged inside the application, by their path in the package ("PackageInfo.txt").
/// On the Android road (SdkManager::IsAndroid) they are asked of the application's activity, the
/// engine player's current activity, through its Java methods "CheckAssetExist" and
/// "ReadAllBytes"; elsewhere they are the files of the streaming-assets folder. A path that leaves
/// the package (absolute, or with "." or ".." parts) names no packaged file on either road.
/// Java exceptions reach the caller (Java::JavaException). Main thread.
class PackagedAssetsHelper
{
public:
    PackagedAssetsHelper() = delete;

    /// Whether the file is packaged. The first answer for a path is kept and given again for the
    /// rest of the process, without asking again.
    [[nodiscard]] static bool FileExists(const std::string& filePath);
    /// The file's bytes, or nullopt when it is not packaged. Not cached.
    [[nodiscard]] static std::optional<std::vector<std::byte>> ReadAllBytes(const std::string& filePath);

private:
    static std::mutex cacheMutex;
    static std::map<std::string, bool, std::less<>> existsCache;
};
