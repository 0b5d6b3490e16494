#pragma once

namespace Vyr::Client
{

class Package;
class PackageInfo;
class RemoteVersion;

/// The singletons the launcher windows read, as they need them: each throws
/// NullReferenceException, naming what is missing, when it is not registered (or the package
/// holds no configuration yet). Main thread only.
[[nodiscard]] Package& RequirePackage();
[[nodiscard]] PackageInfo& RequirePackageInfo();
[[nodiscard]] RemoteVersion& RequireRemoteVersion();

}  // namespace Vyr::Client
