#include "loader/config/PackagedAssetsHelper.h"

#include <filesystem>

#include "host/engine/Application.h"
#include "host/engine/FileBytes.h"

namespace fs = std::filesystem;

std::mutex PackagedAssetsHelper::cacheMutex;
std::map<std::string, bool, std::less<>> PackagedAssetsHelper::existsCache;

namespace
{

// The file of the streaming-assets folder at `filePath`, or nullopt for a path that leaves it.
std::optional<std::string> PackagedFile(const std::string& filePath)
{
    if (!Vyr::Engine::StaysBelowFolder(filePath))
    {
        return std::nullopt;
    }
    return (fs::path(Vyr::Engine::Application::StreamingAssetsPath()) / filePath).string();
}

bool CheckAssetExist(const std::string& filePath)
{
    const auto file = PackagedFile(filePath);
    std::error_code error;
    return file && fs::is_regular_file(*file, error);
}

}  // namespace

bool PackagedAssetsHelper::FileExists(const std::string& filePath)
{
    {
        const std::lock_guard lock(cacheMutex);
        if (const auto found = existsCache.find(filePath); found != existsCache.end())
        {
            return found->second;
        }
    }
    const bool exists = CheckAssetExist(filePath);
    const std::lock_guard lock(cacheMutex);
    return existsCache.emplace(filePath, exists).first->second;
}

std::optional<std::vector<std::byte>> PackagedAssetsHelper::ReadAllBytes(const std::string& filePath)
{
    const auto file = PackagedFile(filePath);
    if (!file)
    {
        return std::nullopt;
    }
    return Vyr::Engine::ReadFileIfExists(*file);
}
