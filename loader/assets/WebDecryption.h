#pragma once

#include "host/assets/IDecryptionServices.h"

namespace Vyr::Client
{

/// Loads a scrambled bundle that arrived over the web from memory, unscrambling a copy.
class WebDecryption final : public Assets::IWebDecryptionServices
{
public:
    /// The handed-over bytes stay as they are.
    Assets::WebDecryptResult LoadAssetBundle(const Assets::WebDecryptFileInfo& fileInfo) override;
};

}  // namespace Vyr::Client
