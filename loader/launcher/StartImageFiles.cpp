#include "loader/launcher/StartImageFiles.h"

#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/FileBytes.h"
#include "host/engine/Texture2D.h"
#include "loader/config/Define.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/web/DownloadResumeRecord.h"
#include "loader/web/MultiUrlFileDownloader.h"

namespace Vyr::Client
{
namespace
{

/// Where an image is downloaded before it is checked: never the image itself, so a new version
/// is never appended to the old one.
std::string PartialPathOf(const std::string& target)
{
    return target + ".download";
}

void RemovePartial(const std::string& partial)
{
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    DownloadResumeRecord::Remove(partial);
}

}  // namespace

std::string StartImageFiles::Folder()
{
    return PackageVerHelper::AssetCacheRoot() + "/" + Define::VerResDir;
}

std::string StartImageFiles::PathOf(std::string_view fileName)
{
    return Folder() + "/" + std::string(fileName);
}

StartResVer StartImageFiles::ReadVersions()
{
    const std::optional<std::vector<std::byte>> bytes = Engine::ReadFileIfExists(PathOf(VersionFile));
    if (!bytes.has_value())
    {
        return {};
    }
    return JsonHelper::FromJson<StartResVer>(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void StartImageFiles::WriteVersions(const StartResVer& versions)
{
    const std::string text = JsonHelper::ToJson(versions);
    Engine::WriteFileAtomically(PathOf(VersionFile), std::as_bytes(std::span(text)));
}

VyrTaskT<bool> StartImageFiles::Download(std::string link, std::string fileName)
{
    const std::string target = PathOf(fileName);
    const std::string partial = PartialPathOf(target);
    std::filesystem::create_directories(Folder());
    const std::string error =
        co_await MultiUrlFileDownloader::DownloadFileAsync(link, partial, nullptr, true);
    if (!error.empty())
    {
        // The downloader logged each address; the partial file stays for the next attempt.
        co_return false;
    }
    const std::optional<std::vector<std::byte>> bytes = Engine::ReadFileIfExists(partial);
    if (!bytes.has_value() || !Engine::Texture2D::FromPng(*bytes).has_value())
    {
        Log::Error("the downloaded image does not decode, kept the old one: " + link);
        RemovePartial(partial);
        co_return false;
    }
    Engine::WriteFileAtomically(target, *bytes);
    RemovePartial(partial);
    co_return true;
}

}  // namespace Vyr::Client
