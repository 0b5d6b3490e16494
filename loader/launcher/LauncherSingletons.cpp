/*
 * Looks the singletons up afresh on each call and turns a null into an exception, so callers can
 * use the reference without a check of their own.
 */
#include "loader/launcher/LauncherSingletons.h"

#include "core/errors/Exception.h"
#include "loader/config/Package.h"
#include "loader/config/RemoteVersion.h"

namespace Vyr::Client
{

Package& RequirePackage()
{
    Package* package = Package::Instance();
    if (package == nullptr)
    {
        throw NullReferenceException("the launcher needs the package singleton, which is not registered");
    }
    return *package;
}

PackageInfo& RequirePackageInfo()
{
    Package& package = RequirePackage();
    // The package can be registered before its configuration is read, so this state has its own
    // message; a missing package has already thrown above.
    if (package.Info == nullptr)
    {
        throw NullReferenceException("the launcher needs the package configuration, which is not read yet");
    }
    return *package.Info;
}

RemoteVersion& RequireRemoteVersion()
{
    RemoteVersion* remote = RemoteVersion::Instance();
    if (remote == nullptr)
    {
        throw NullReferenceException(
            "the launcher needs the remote version singleton, which is not registered");
    }
    return *remote;
}

}  // namespace Vyr::Client
