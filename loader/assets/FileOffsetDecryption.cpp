/*
 * Hands the engine a bundle's path, checksum and prefix length, so that loading begins behind the
 * prefix and the bytes need no copy or change here.
 */
#include "loader/assets/FileOffsetDecryption.h"

#include "core/errors/Exception.h"

namespace Vyr::Client
{

Assets::DecryptResult FileOffsetDecryption::LoadAssetBundle(const Assets::DecryptFileInfo& fileInfo)
{
    // The first slot carries the loaded bundle; the second stays null, as there is no request to
    // wait for.
    return {Assets::LoadBundleFromFile(fileInfo.FileLoadPath, fileInfo.FileLoadCRC, GetFileOffset()),
            nullptr};
}

Assets::DecryptResult FileOffsetDecryption::LoadAssetBundleAsync(const Assets::DecryptFileInfo& fileInfo)
{
    // The slots swap roles: no bundle yet, just the request that will deliver it.
    return {nullptr, Assets::AssetBundleCreateRequest::LoadFromFileAsync(
                         fileInfo.FileLoadPath, fileInfo.FileLoadCRC, GetFileOffset())};
}

Assets::DecryptResult FileOffsetDecryption::LoadAssetBundleFallback(const Assets::DecryptFileInfo& fileInfo)
{
    return {};
}

std::vector<std::byte> FileOffsetDecryption::ReadFileData(const Assets::DecryptFileInfo& fileInfo)
{
    throw NotImplementedException("FileOffsetDecryption.ReadFileData");
}

std::string FileOffsetDecryption::ReadFileText(const Assets::DecryptFileInfo& fileInfo)
{
    throw NotImplementedException("FileOffsetDecryption.ReadFileText");
}

}  // namespace Vyr::Client
