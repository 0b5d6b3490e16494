#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/AssetKind.h"
#include "host/engine/AssetBundle.h"

namespace Vyr::Assets
{

/// Loads the engine bundle that starts `offset` bytes into the file. With a non-zero `crc` the
/// bundle's bytes (what follows the offset) must have that CRC-32. Null when the file is
/// missing, shorter than the offset, different or not a sound bundle.
[[nodiscard]] std::shared_ptr<Engine::AssetBundle> LoadBundleFromFile(const std::string& path,
                                                                      std::uint32_t crc = 0,
                                                                      std::uint64_t offset = 0);
[[nodiscard]] std::shared_ptr<Engine::AssetBundle> LoadBundleFromMemory(std::span<const std::byte> bytes,
                                                                        std::uint32_t crc = 0);

/// The asset of that name and kind in the bundle, or null.
[[nodiscard]] std::shared_ptr<Engine::EngineObject> FindAsset(const Engine::AssetBundle& bundle,
                                                              std::string_view name, AssetKind kind);
/// Every asset of `kind` in the bundle, in its order.
[[nodiscard]] std::vector<std::shared_ptr<Engine::EngineObject>> AssetsOfKind(
    const Engine::AssetBundle& bundle, AssetKind kind);

/// An asynchronous bundle load. The headless engine reads the file when the request is made;
/// the request is then done at once and `assetBundle` holds the result (null on failure).
class AssetBundleCreateRequest
{
public:
    explicit AssetBundleCreateRequest(std::shared_ptr<Engine::AssetBundle> bundle)
        : assetBundle_(std::move(bundle))
    {
    }

    [[nodiscard]] static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path,
                                                                                     std::uint32_t crc = 0,
                                                                                     std::uint64_t offset = 0)
    {
        return std::make_shared<AssetBundleCreateRequest>(LoadBundleFromFile(path, crc, offset));
    }

    [[nodiscard]] bool isDone() const noexcept { return true; }
    [[nodiscard]] const std::shared_ptr<Engine::AssetBundle>& assetBundle() const noexcept
    {
        return assetBundle_;
    }

private:
    std::shared_ptr<Engine::AssetBundle> assetBundle_;
};

}  // namespace Vyr::Assets
