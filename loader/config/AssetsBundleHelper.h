#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine/EngineObject.h"
#include "host/engine/Texture2D.h"

namespace Vyr
{

/// Files the client ships with: first the packaged files (PackagedAssetsHelper), then the
/// engine's built-in resources, found by the file name without folder and extension
/// ("Config/PackageInfo.txt" falls back to the resource "PackageInfo").
class AssetsBundleHelper
{
public:
    AssetsBundleHelper() = delete;

    /// The file as UTF-8 text. Throws IOException when it is neither packaged nor a built-in
    /// text resource.
    [[nodiscard]] static std::string LoadText(const std::string& fileName);
    /// The file's bytes. Throws IOException when it is neither packaged nor a built-in text
    /// resource.
    [[nodiscard]] static std::vector<std::byte> ReadAllBytes(const std::string& fileName);
    /// The packaged image decoded into a new texture (which takes the image's size; `width` and
    /// `height` are its size until then), else the built-in texture of that name. Nullopt when
    /// neither exists, or when the packaged bytes do not decode, so that the caller keeps the
    /// image it shows.
    [[nodiscard]] static std::optional<Engine::Texture2D> LoadTexture2D(const std::string& fileName,
                                                                        int width, int height);

    /// Every asset of the engine asset bundle `name`, by asset name: from the hot-update folder
    /// when the bundle is there, else from the packaged files' folder. A bundle that is in
    /// neither (or does not load) gives an empty map and the console warning
    /// "assets bundle not found: " + name. Two assets of one name throw ArgumentException.
    [[nodiscard]] static std::map<std::string, std::shared_ptr<Engine::EngineObject>> LoadBundle(
        const std::string& name);
};

}  // namespace Vyr
