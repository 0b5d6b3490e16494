#pragma once

#include "host/assets/IDecryptionServices.h"

namespace Vyr::Client
{

/// The build side of `FileOffsetDecryption`: stores each bundle behind ten zero bytes.
class FileOffsetEncryption final : public Assets::IEncryptionServices
{
public:
    /// The file's bytes behind the prefix, flagged as encrypted. Throws IOException when the
    /// file cannot be read.
    Assets::EncryptResult Encrypt(const Assets::EncryptFileInfo& fileInfo) override;
};

}  // namespace Vyr::Client
