#pragma once

#include <cstdint>

#include "host/assets/IDecryptionServices.h"

namespace Vyr::Client
{

/// Reads the bundle files of this game, which carry a 10-byte prefix before the engine's bundle:
/// every load starts at that offset. Installed for the packaged files and the cache of every
/// package.
class FileOffsetDecryption final : public Assets::IDecryptionServices
{
public:
    /// The length of the prefix.
    [[nodiscard]] static constexpr std::uint64_t GetFileOffset() noexcept { return 10; }

    Assets::DecryptResult LoadAssetBundle(const Assets::DecryptFileInfo& fileInfo) override;
    Assets::DecryptResult LoadAssetBundleAsync(const Assets::DecryptFileInfo& fileInfo) override;
    /// No second way: empty.
    Assets::DecryptResult LoadAssetBundleFallback(const Assets::DecryptFileInfo& fileInfo) override;
    /// Throws NotImplementedException: these bundles hold no raw files.
    std::vector<std::byte> ReadFileData(const Assets::DecryptFileInfo& fileInfo) override;
    /// Throws NotImplementedException.
    std::string ReadFileText(const Assets::DecryptFileInfo& fileInfo) override;
};

}  // namespace Vyr::Client
