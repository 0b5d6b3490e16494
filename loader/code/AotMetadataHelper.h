#pragma once

#include "host/assets/AssetHandles.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

/// Hands the ahead-of-time metadata files to the hot-update runtime.
class AotMetadataHelper
{
public:
    AotMetadataHelper() = delete;

    /// Supplements the metadata from every asset of the loaded group, in the group's order, in the
    /// super-set mode, one frame after each. A file the runtime refuses is logged as a warning and
    /// the next one follows. An asset that is not raw bytes throws InvalidOperationException.
    static VyrTask LoadAsync(Assets::AllAssetsHandle group);
};

}  // namespace Vyr
