/*
 * Checks that a content folder holds the parts a player run needs, and installs its packaged files
 * with a configuration pointing at one content server. Of does the checking and writes nothing.
 * InstallPackaged works from the Packaged path and does no checking of the layout itself, so call
 * Of first. Failures of the helpers and of the copying leave as exceptions, with the path in the
 * message.
 */
#include "apps/player/PlayerContent.h"

#include <span>
#include <vector>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/FileBytes.h"
#include "loader/config/PackageInfo.h"

namespace Vyr::Tools
{
namespace
{

namespace fs = std::filesystem;

constexpr std::string_view ConfigurationFile = "PackageInfo.txt";

void RequireFile(const fs::path& file, std::string_view what)
{
    std::error_code error;
    // With an error code passed in, a path that cannot be examined yields false instead of a
    // filesystem exception, so it is reported like a missing file.
    if (!fs::is_regular_file(file, error))
    {
        throw ArgumentException("the content has no " + std::string(what) + " (" + file.string() + ")");
    }
}

void RequireFolder(const fs::path& folder, std::string_view what)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
    {
        throw ArgumentException("the content has no " + std::string(what) + " (" + folder.string() + ")");
    }
}

std::string ReadText(const fs::path& file)
{
    const std::optional<std::vector<std::byte>> bytes = Engine::ReadFileIfExists(file.string());
    if (!bytes)
    {
        throw IOException("cannot read " + file.string());
    }
    return {reinterpret_cast<const char*>(bytes->data()), bytes->size()};
}

}  // namespace

PlayerContent PlayerContent::Of(const fs::path& folder, bool needsRemote)
{
    RequireFolder(folder, "folder");
    PlayerContent content{folder / "packaged", folder / "resources", folder / "remote"};
    RequireFile(content.Packaged / ConfigurationFile, "package configuration");
    RequireFile(content.Resources / "UI" / "Start.json", "launcher UI package");
    if (needsRemote)
    {
        RequireFolder(content.Remote, "files for the content server");
    }
    return content;
}

void PlayerContent::InstallPackaged(const fs::path& streamingAssets, const std::string& serverUrl) const
{
    std::error_code error;
    fs::remove_all(streamingAssets, error);
    if (error)
    {
        throw IOException("cannot clear " + streamingAssets.string() + ": " + error.message());
    }
    fs::create_directories(streamingAssets, error);
    // Copying a folder onto an existing one merges its contents rather than nesting it, so the
    // configuration lands directly under the target.
    fs::copy(Packaged, streamingAssets, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    if (error)
    {
        throw IOException("cannot install the packaged files into " + streamingAssets.string() + ": " +
                          error.message());
    }
    auto info = JsonHelper::FromJson<Client::PackageInfo>(ReadText(Packaged / ConfigurationFile));
    // The packaged list is replaced as a whole, so no address from it survives.
    info.CDNUrls = std::vector<std::string>{serverUrl};
    const std::string text = JsonHelper::ToJson(info);
    // This has to follow the copy, which would otherwise put the packaged configuration back. The
    // source folder keeps its own, so it can be installed again for another server.
    Engine::WriteFileAtomically((streamingAssets / ConfigurationFile).string(),
                                std::as_bytes(std::span(text.data(), text.size())));
}

}  // namespace Vyr::Tools
