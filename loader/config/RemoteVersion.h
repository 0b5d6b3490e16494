#pragma once

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "loader/config/RemoteVersionInfo.h"

namespace Vyr::Client
{

/// The remote version description in force, kept from the version check to the end of the run.
class RemoteVersion : public Singleton<RemoteVersion>
{
public:
    /// The text of the first description answer of the successful fetch pass (a redirected
    /// answer does not replace it).
    std::string Data;
    /// The description in force; null until the version check has read one.
    std::shared_ptr<RemoteVersionInfo> Info;
};

}  // namespace Vyr::Client
