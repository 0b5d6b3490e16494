/*
 * Reads a whole bundle file into memory and returns it behind a prefix as long as the offset the
 * decryption side skips.
 */
#include "loader/assets/FileOffsetEncryption.h"

#include <fstream>
#include <iterator>

#include "core/errors/Exception.h"
#include "loader/assets/FileOffsetDecryption.h"

namespace Vyr::Client
{

Assets::EncryptResult FileOffsetEncryption::Encrypt(const Assets::EncryptFileInfo& fileInfo)
{
    std::ifstream file(fileInfo.FileLoadPath, std::ios::binary);
    if (!file)
    {
        throw IOException("cannot read bundle file " + fileInfo.FileLoadPath);
    }
    const std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
    {
        throw IOException("cannot read bundle file " + fileInfo.FileLoadPath);
    }
    Assets::EncryptResult result;
    result.Encrypted = true;
    // The length comes from the decryption class, which keeps writer and reader in step: a
    // 100-byte file becomes 110 bytes, with its first byte at index 10. An empty file gives the
    // prefix alone.
    result.EncryptedData.assign(FileOffsetDecryption::GetFileOffset(), std::byte{0});
    const auto* bytes = reinterpret_cast<const std::byte*>(content.data());
    result.EncryptedData.insert(result.EncryptedData.end(), bytes, bytes + content.size());
    return result;
}

}  // namespace Vyr::Client
