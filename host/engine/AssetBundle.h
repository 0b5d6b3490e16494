#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/EngineObject.h"

namespace Vyr::Engine
{

/// What an asset of a bundle file is loaded as.
enum class BundleAssetKind : std::uint8_t
{
    /// A TextAsset of the bytes.
    Text = 0,
    /// A Texture2D decoded from PNG bytes.
    Texture = 1,
};

/// One named asset, as written into a bundle file.
struct BundleAsset
{
    std::string Name;
    BundleAssetKind Kind = BundleAssetKind::Text;
    std::vector<std::byte> Bytes;
};

/// An engine asset bundle: one file of named assets, loaded whole. Assets keep living after
/// the bundle is gone (the bundle is unloaded, its loaded objects stay).
///
/// The file, integers little-endian: FileMagic; the asset count (32 bits); per asset its kind
/// (8 bits), name length (32 bits), name (UTF-8, not empty), byte count (64 bits) and bytes; then
/// the CRC-32 of everything before it.
class AssetBundle
{
public:
    static constexpr std::string_view FileMagic{"VYRBNDL1"};

    /// The bundle in the file; null when there is no file or it is not a sound bundle (damaged,
    /// cut short, or holding a texture that does not decode).
    [[nodiscard]] static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path);
    /// The bundle in `bytes` (a file's content, decrypted where it was stored encrypted); null
    /// when they are not a sound bundle.
    [[nodiscard]] static std::unique_ptr<AssetBundle> LoadFromMemory(std::span<const std::byte> bytes);

    /// Every asset, in the order of the file.
    [[nodiscard]] const std::vector<std::shared_ptr<EngineObject>>& LoadAllAssets() const noexcept
    {
        return assets_;
    }
    [[nodiscard]] std::vector<std::string> GetAllAssetNames() const;

private:
    explicit AssetBundle(std::vector<std::shared_ptr<EngineObject>> assets) : assets_(std::move(assets)) {}

    std::vector<std::shared_ptr<EngineObject>> assets_;
};

/// The bytes of a bundle file holding `assets`; throws ArgumentException for an asset without a
/// name. The content tool writes (or encrypts) them; `WriteAssetBundle` writes them as a file.
[[nodiscard]] std::vector<std::byte> EncodeAssetBundle(std::span<const BundleAsset> assets);

/// Writes a bundle file atomically (temporary file, flush, rename), creating its folder.
void WriteAssetBundle(const std::string& path, std::span<const BundleAsset> assets);

}  // namespace Vyr::Engine
