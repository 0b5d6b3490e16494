#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/AssetObject.h"

namespace Vyr::Assets
{

/// A bundle as the engine loads it: named assets read from one file. The file is
///   "VYRBNDL1" | u32 count | count × (u16 name length, name, u8 kind, u64 offset, u64 size) | data
/// in little-endian order, offsets counted from the start of the bundle. The CRC-32 a load may
/// check is the one of these bundle bytes (what comes after any prefix the file has).
class AssetBundle
{
public:
    static constexpr std::string_view Magic = "VYRBNDL1";

    struct Entry
    {
        AssetKind Kind = AssetKind::TextAsset;
        std::vector<std::byte> Bytes;
    };

    /// Loads the bundle that starts `offset` bytes into the file. With a non-zero `crc` the
    /// bundle bytes must have that CRC-32. Null when the file is missing, damaged or different.
    [[nodiscard]] static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path,
                                                                   std::uint32_t crc = 0,
                                                                   std::uint64_t offset = 0);
    [[nodiscard]] static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const std::byte> bytes,
                                                                     std::uint32_t crc = 0);

    /// The bundle bytes for these assets (by name, in name order).
    [[nodiscard]] static std::vector<std::byte> Build(const std::map<std::string, Entry>& assets);

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The asset names, in the bundle's order.
    [[nodiscard]] std::vector<std::string> GetAllAssetNames() const;
    [[nodiscard]] bool Contains(std::string_view name) const;
    /// The asset of that name and kind, built on first use and then shared; null when the
    /// bundle has no such asset (or it does not decode as that kind).
    [[nodiscard]] std::shared_ptr<AssetObject> LoadAsset(std::string_view name, AssetKind kind);
    /// Every asset of `kind`, in the bundle's order.
    [[nodiscard]] std::vector<std::shared_ptr<AssetObject>> LoadAllAssets(AssetKind kind);

private:
    struct Stored
    {
        std::string Name;
        AssetKind Kind;
        std::vector<std::byte> Bytes;
        std::shared_ptr<AssetObject> Loaded;
    };

    std::string name_;
    std::vector<Stored> assets_;
};

/// An asynchronous bundle load. The headless engine reads the file when the request is made;
/// the request is then done at once and `assetBundle` holds the result (null on failure).
class AssetBundleCreateRequest
{
public:
    explicit AssetBundleCreateRequest(std::shared_ptr<AssetBundle> bundle) : assetBundle_(std::move(bundle))
    {
    }

    [[nodiscard]] static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(
        const std::string& path, std::uint32_t crc = 0, std::uint64_t offset = 0);
    [[nodiscard]] static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(
        std::span<const std::byte> bytes, std::uint32_t crc = 0);

    [[nodiscard]] bool isDone() const noexcept { return true; }
    [[nodiscard]] const std::shared_ptr<AssetBundle>& assetBundle() const noexcept { return assetBundle_; }

private:
    std::shared_ptr<AssetBundle> assetBundle_;
};

}  // namespace Vyr::Assets
