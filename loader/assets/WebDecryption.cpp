/*
 * Copies the downloaded bytes, applies the bundle key to the copy and loads the bundle from it.
 */
#include "loader/assets/WebDecryption.h"

#include <vector>

#include "loader/assets/BundleKey.h"

namespace Vyr::Client
{

Assets::WebDecryptResult WebDecryption::LoadAssetBundle(const Assets::WebDecryptFileInfo& fileInfo)
{
    std::vector<std::byte> copy(fileInfo.FileData.begin(), fileInfo.FileData.end());
    // The key works in place, so a second run over the same bytes would scramble them again.
    BundleKey::Apply({reinterpret_cast<std::uint8_t*>(copy.data()), copy.size()});
    return {Assets::LoadBundleFromMemory(copy, fileInfo.FileLoadCRC)};
}

}  // namespace Vyr::Client
