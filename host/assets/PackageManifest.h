#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/AssetKind.h"

namespace Vyr::Assets
{

/// One bundle file of a package version. Its file is named by the MD5 of its stored bytes
/// (`FileName`), so a bundle that did not change keeps its name and its cached copy across
/// versions, and a changed one can never be taken for the old one.
struct PackageBundle
{
    std::string BundleName;
    /// Lowercase hexadecimal MD5 of the stored file.
    std::string FileHash;
    std::uint64_t FileSize = 0;
    /// CRC-32 of the stored file, checked after a download and before a cached file is trusted.
    std::uint32_t FileCRC = 0;
    /// CRC-32 of the engine bundle inside the file (after any prefix), checked when it is loaded.
    std::uint32_t ContentCRC = 0;
    /// The file is not the plain engine bundle: the decryption services read it.
    bool Encrypted = false;
    std::vector<std::string> Tags;

    [[nodiscard]] std::string FileName() const { return FileHash + ".bundle"; }
    [[nodiscard]] bool HasAnyTag(std::span<const std::string> tags) const;
};

/// One loadable asset: where it is (`Address`, the location callers load by) and in which bundle.
struct PackageAsset
{
    std::string Address;
    AssetKind Kind = AssetKind::TextAsset;
    std::string BundleName;
};

/// What one version of a package holds, as written by the content tool and kept in the cache.
struct PackageManifest
{
    static constexpr std::int32_t CurrentFileVersion = 1;

    std::int32_t FileVersion = CurrentFileVersion;
    std::string PackageName;
    std::string PackageVersion;
    std::vector<PackageBundle> Bundles;
    std::vector<PackageAsset> Assets;

    [[nodiscard]] const PackageBundle* FindBundle(std::string_view bundleName) const;
    [[nodiscard]] const PackageAsset* FindAsset(std::string_view address) const;

    /// JSON text of the manifest.
    [[nodiscard]] std::string ToJson() const;
    /// Reads and checks a manifest: every asset names a bundle of the manifest, every bundle has
    /// a 32-digit hash, names are unique. Throws FormatException naming what is wrong.
    [[nodiscard]] static PackageManifest FromJson(std::string_view json);
};

/// Names of a package's files, the same on a server, in the application and in the cache.
struct PackageFiles
{
    PackageFiles() = delete;

    /// Holds the newest version's name.
    [[nodiscard]] static std::string VersionFileName(std::string_view packageName);
    /// Holds the MD5 of the manifest of that version.
    [[nodiscard]] static std::string HashFileName(std::string_view packageName, std::string_view version);
    [[nodiscard]] static std::string ManifestFileName(std::string_view packageName, std::string_view version);

    /// True for a package name or version that is safe as part of a file name: letters,
    /// digits, '.', '_', '-', not starting with '.'.
    [[nodiscard]] static bool IsSafeName(std::string_view name) noexcept;
    /// True for 32 lowercase hexadecimal digits, the form of every file hash.
    [[nodiscard]] static bool IsMd5Hex(std::string_view hash) noexcept;
};

}  // namespace Vyr::Assets
