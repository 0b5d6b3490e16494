#pragma once

#include <optional>

#include "loader/config/ZipFilesInfo.h"

namespace Vyr::Client
{

/// What the resource-archive update hands back: whether an archive was downloaded and passed its
/// check, and the archive that the update's last pass chose (none when it looked none up). The
/// default is not successful, with no archive.
struct UpdateResult
{
    bool IsSuccese = false;
    std::optional<Client::ZipFileInfo> ZipFileInfo;
};

}  // namespace Vyr::Client
