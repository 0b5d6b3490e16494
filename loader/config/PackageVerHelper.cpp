/*
 * Finds the resource version in force by comparing the local file, the packaged configuration and
 * the remote description. The maxima build on each other, from packaged to local to remote. The
 * packaged configuration is required and throws when absent, whereas a missing local file or
 * remote description merely counts as 0.
 */
#include "loader/config/PackageVerHelper.h"

#include <algorithm>
#include <string_view>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "host/assets/AssetSystem.h"
#include "host/engine/FileBytes.h"
#include "loader/config/Define.h"
#include "loader/config/Package.h"
#include "loader/config/ParseText.h"
#include "loader/config/RemoteVersion.h"

namespace Vyr::Client
{

namespace
{

constexpr std::string_view kByteOrderMark{"\xEF\xBB\xBF"};

// The reference points into the record held by Package::Info, so use it at once rather than keep
// it.
const PackageInfo& PackagedInfo()
{
    const Package* package = Package::Instance();
    if (package == nullptr || package->Info == nullptr)
    {
        throw NullReferenceException(
            "the packaged resource versions are asked for before the package "
            "configuration was read");
    }
    return *package->Info;
}

}  // namespace

std::string PackageVerHelper::AssetCacheRoot()
{
    return Assets::AssetSystem::GetCacheRoot();
}

std::string PackageVerHelper::LocalResVerPath()
{
    return AssetCacheRoot() + "/" + Define::AppResVer;
}

std::int32_t PackageVerHelper::GetLocalResVer()
{
    const std::string path = LocalResVerPath();
    std::optional<std::vector<std::byte>> bytes;
    try
    {
        bytes = Engine::ReadFileIfExists(path);
    }
    catch (const IOException& unreadable)
    {
        Log::Error("cannot read the local resource version " + path + ": " + unreadable.Message());
        // An unreadable file counts like a missing one, so GetLocalMaxResVer can still answer from
        // the packaged versions. Exceptions other than IOException pass through.
        return 0;
    }
    if (!bytes)
    {
        return 0;
    }
    // This view borrows from `bytes`, which must stay alive until the parse is done.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // The mark is no white space to ParseText; left in place, it would turn a valid number into 0.
    if (text.starts_with(kByteOrderMark))
    {
        text.remove_prefix(kByteOrderMark.size());
    }
    // "12\n" gives 12 and "12a" gives 0. A negative number is returned as it stands.
    return ParseText::TryParseInt32(text).value_or(0);
}

void PackageVerHelper::SetLocalResVer(std::int32_t resver)
{
    const std::string text = std::to_string(resver);
    Engine::WriteFileAtomically(LocalResVerPath(),
                                {reinterpret_cast<const std::byte*>(text.data()), text.size()});
}

std::int32_t PackageVerHelper::GetPacakgeResVer()
{
    return PackagedInfo().ResVer;
}

std::int32_t PackageVerHelper::GetPacakgeZipResVer()
{
    return PackagedInfo().ZipResVer;
}

std::int32_t PackageVerHelper::GetPacakgeMaxResVer()
{
    return std::max(GetPacakgeResVer(), GetPacakgeZipResVer());
}

std::int32_t PackageVerHelper::GetLocalMaxResVer()
{
    // With packaged versions 5 and 8 and a local 3 the result is 8; a remote 12 then makes
    // GetMaxResVer return 12.
    return std::max(GetPacakgeMaxResVer(), GetLocalResVer());
}

std::int32_t PackageVerHelper::GetMaxResVer()
{
    const RemoteVersion* remote = RemoteVersion::Instance();
    const std::int32_t remoteVer = remote != nullptr && remote->Info != nullptr ? remote->Info->ResVer : 0;
    return std::max(remoteVer, GetLocalMaxResVer());
}

}  // namespace Vyr::Client
