#pragma once

#include <filesystem>
#include <string>

namespace Vyr::Tools
{

/// A content folder the player runs on: the application's packaged files, its built-in
/// resources (the UI packages) and what its content server serves.
struct PlayerContent
{
    std::filesystem::path Packaged;
    std::filesystem::path Resources;
    std::filesystem::path Remote;

    /// The three folders of `folder`; throws ArgumentException naming what is missing ("remote"
    /// only when `needsRemote`, that is when no other content server is used).
    [[nodiscard]] static PlayerContent Of(const std::filesystem::path& folder, bool needsRemote);

    /// Installs the packaged files into `streamingAssets` (what was there goes), with the
    /// configuration "PackageInfo.txt" addressed to the content server at `serverUrl`, as the
    /// application is built for the servers it talks to. Throws IOException when a file cannot
    /// be written and the JSON helper's error when the configuration does not parse.
    void InstallPackaged(const std::filesystem::path& streamingAssets, const std::string& serverUrl) const;
};

}  // namespace Vyr::Tools
