#pragma once

#include <string>
#include <string_view>

#include "core/errors/Exception.h"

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

/// The registered singleton `T` that the launcher step `what` runs on; NullReferenceException
/// naming both when the start-up did not register it.
template <typename T>
[[nodiscard]] T& RequireSingleton(std::string_view what)
{
    T* instance = T::Instance();
    if (instance == nullptr)
    {
        throw NullReferenceException("the launcher needs " + std::string(what) + ", which is not registered");
    }
    return *instance;
}

}  // namespace Vyr::Client
