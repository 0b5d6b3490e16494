#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "loader/config/PackageInfo.h"
#include "loader/config/RemoteVersionInfo.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// What the asset-package integration reads from its neighbours: the remote version description
/// (`RemoteVersion.Info`), the local package configuration (`Package.Info`), the highest
/// resource version (`PackageVerHelper.GetMaxResVer`) and the launcher's confirm box
/// (`ConfirmBoxStart.ShowAsync`, answering `ConfirmBoxRet` as a number: 0 cancel, 1 sure,
/// 2 skip). The start-up sets them once; a source left unset reads as none (no description, no
/// configuration, version 0, a box answered 0).
struct AssetPackageSources
{
    std::function<const RemoteVersionInfo*()> RemoteInfo;
    std::function<const PackageInfo*()> LocalInfo;
    std::function<std::int32_t()> GetMaxResVer;
    std::function<VyrTaskT<int>(std::string title, std::string content, std::string sureText,
                                std::string cancelText)>
        ShowConfirmBox;
};

}  // namespace Vyr::Client
