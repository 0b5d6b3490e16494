#pragma once

#include <cstdint>
#include <string>

namespace Vyr::Client
{

/// Resource versions: the local one in the file "AppResVer" (decimal digits, nothing else) in
/// the asset cache root, the packaged ones of the package configuration, the remote one of the
/// version description, and the greatest of them.
class PackageVerHelper
{
public:
    PackageVerHelper() = delete;

    /// The asset-package system's cache root, where "AppResVer" lies: the folder "AssetCache" of
    /// the application's persistent data.
    [[nodiscard]] static std::string AssetCacheRoot();
    /// The file of the local resource version.
    [[nodiscard]] static std::string LocalResVerPath();

    /// The number in "AppResVer" (a byte-order mark, white space around it and a sign allowed);
    /// 0 when the file is missing or holds no decimal 32-bit integer (a file that cannot be read
    /// is also logged).
    [[nodiscard]] static std::int32_t GetLocalResVer();
    /// Replaces "AppResVer" with `resver` in decimal: written to a temporary file, flushed and
    /// renamed, so the file is never torn. Creates the root; throws IOException when it fails.
    static void SetLocalResVer(std::int32_t resver);

    // From Package::Info; they throw NullReferenceException before the configuration is read.
    [[nodiscard]] static std::int32_t GetPacakgeResVer();
    [[nodiscard]] static std::int32_t GetPacakgeZipResVer();
    /// The greater of the packaged ResVer and ZipResVer.
    [[nodiscard]] static std::int32_t GetPacakgeMaxResVer();
    /// The greater of GetPacakgeMaxResVer and GetLocalResVer.
    [[nodiscard]] static std::int32_t GetLocalMaxResVer();
    /// The greater of the remote ResVer (0 before a description was read) and
    /// GetLocalMaxResVer.
    [[nodiscard]] static std::int32_t GetMaxResVer();
};

}  // namespace Vyr::Client
