#pragma once

#include <optional>
#include <string_view>

#include "host/engine/TextAsset.h"
#include "host/engine/Texture2D.h"

namespace Vyr::Engine
{

/// The running application's built-in resources: files of its resources folder, asked for by
/// their path below that folder without the extension ("PackageInfo" finds "PackageInfo.txt",
/// "UI/Logo" finds "UI/Logo.png"). Text assets are the files ending in .txt, .json, .bytes, .xml,
/// .csv, .yaml, .html, .htm or .md; textures the .png files. When several files of one kind share
/// the name, the first in byte order of their extension wins. A path that leaves the folder (an
/// absolute path, "." or ".." parts) finds nothing.
class Resources
{
public:
    Resources() = delete;

    /// The text asset, named after the path; nullopt when there is none.
    [[nodiscard]] static std::optional<TextAsset> LoadText(std::string_view path);
    /// The texture, named after the path; nullopt when there is none or it does not decode (that
    /// is also reported on the console).
    [[nodiscard]] static std::optional<Texture2D> LoadTexture(std::string_view path);
};

}  // namespace Vyr::Engine
