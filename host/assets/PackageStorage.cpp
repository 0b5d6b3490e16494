/*
 * Turns a package's names, versions and bundles into files on disk and addresses on the servers,
 * and reads and writes the small files there. A bundle's place is decided in one order throughout:
 * a cached copy verified in this run, then a packaged copy with the same hash, then a download.
 * The path, decryption and download code share that order through IsCached and IsBuildin.
 * Manifests are read back through ReadWholeFile, and the cached one must match its MD5 file before
 * it is parsed.
 */
#include "host/assets/PackageStorage.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/crypto/MD5Helper.h"
#include "core/io/ReplacingFile.h"
#include "host/assets/AssetSystem.h"
#include "host/assets/BundleDownload.h"

namespace Vyr::Assets
{
namespace
{

std::string Join(const std::string& folder, std::string_view name)
{
    return (std::filesystem::path(folder) / std::string(name)).string();
}

}  // namespace

std::string PackageStorage::CacheFolder() const
{
    // A missing cache file system and one with an empty root both fall back to the global cache
    // root, so a path can be formed before Cache is set.
    const std::string root =
        Cache && !Cache->PackageRoot().empty() ? Cache->PackageRoot() : AssetSystem::GetCacheRoot();
    return Join(root, PackageName);
}

std::string PackageStorage::CacheFile(std::string_view fileName) const
{
    return Join(CacheFolder(), fileName);
}

std::string PackageStorage::CacheBundlePath(const PackageBundle& bundle) const
{
    return Join(CacheFile("bundles"), bundle.FileName());
}

std::string PackageStorage::BuildinFolder() const
{
    const std::string root =
        Buildin && !Buildin->PackageRoot().empty() ? Buildin->PackageRoot() : AssetSystem::GetBuildinRoot();
    return Join(root, PackageName);
}

std::string PackageStorage::BuildinFile(std::string_view fileName) const
{
    return Join(BuildinFolder(), fileName);
}

bool PackageStorage::IsBuildin(const PackageBundle& bundle) const
{
    // Without a packaged file system or its manifest nothing counts as packaged, and DecryptionFor
    // can rely on Buildin being set once this method has returned true.
    if (!Buildin || !BuildinManifest)
    {
        return false;
    }
    // The name finds the entry and the hash decides: a bundle whose content changed since
    // packaging keeps its name but has another FileHash, so the packaged file is not used for it.
    const PackageBundle* packaged = BuildinManifest->FindBundle(bundle.BundleName);
    return packaged != nullptr && packaged->FileHash == bundle.FileHash;
}

std::optional<std::string> PackageStorage::LocalPath(const PackageBundle& bundle) const
{
    // IsCached looks in Verified, not on disk. A cached file that was not checked in this run is
    // therefore passed over here.
    if (IsCached(bundle))
    {
        return CacheBundlePath(bundle);
    }
    if (IsBuildin(bundle))
    {
        return BuildinFile(bundle.FileName());
    }
    return std::nullopt;
}

IDecryptionServices* PackageStorage::DecryptionFor(const PackageBundle& bundle) const
{
    // Follows the order of LocalPath, so a file is paired with the services of the file system it
    // lies in. A bundle that is not local takes the cache's services, since downloads go to the
    // cache.
    if (IsCached(bundle) || !IsBuildin(bundle))
    {
        return Cache ? Cache->DecryptionServices().get() : nullptr;
    }
    return Buildin->DecryptionServices().get();
}

std::vector<std::string> PackageStorage::BundleUrls(const PackageBundle& bundle) const
{
    IRemoteServices* remote = Remote();
    if (remote == nullptr)
    {
        return {};
    }
    const std::string name = bundle.FileName();
    return {remote->GetRemoteMainURL(name), remote->GetRemoteFallbackURL(name),
            remote->GetRemoteFallback2URL(name)};
}

std::vector<std::string> PackageStorage::VersionFileUrls(std::string_view fileName) const
{
    IRemoteServices* remote = Remote();
    if (remote == nullptr)
    {
        return {};
    }
    return {remote->GetRemoteMainVerURL(fileName), remote->GetRemoteFallbackVerURL(fileName),
            remote->GetRemoteFallback2VerURL(fileName)};
}

std::shared_ptr<const PackageManifest> PackageStorage::ReadCachedManifest(std::string_view version) const
{
    // The version becomes part of two file names, so it is checked before a path is built from it.
    if (!Cache || !PackageFiles::IsSafeName(version))
    {
        return nullptr;
    }
    const std::optional<std::string> hash =
        ReadWholeFile(CacheFile(PackageFiles::HashFileName(PackageName, version)));
    const std::optional<std::string> json =
        ReadWholeFile(CacheFile(PackageFiles::ManifestFileName(PackageName, version)));
    // Trim lets a hash file end in a line break without failing the comparison. Either file
    // missing has the same result as a mismatch: null.
    if (!hash || !json || Trim(*hash) != Md5Hex(*json))
    {
        return nullptr;
    }
    // A matching hash does not prove that the text parses or belongs here, so the name and version
    // inside must also equal the ones asked for.
    try
    {
        auto manifest = std::make_shared<PackageManifest>(PackageManifest::FromJson(*json));
        return manifest->PackageName == PackageName && manifest->PackageVersion == version ? manifest
                                                                                           : nullptr;
    }
    catch (const std::exception&)
    {
        return nullptr;  // damaged: the package updates it again
    }
}

std::shared_ptr<const PackageManifest> PackageStorage::ReadBuildinManifest() const
{
    if (!Buildin)
    {
        return nullptr;
    }
    const std::optional<std::string> version =
        ReadWholeFile(BuildinFile(PackageFiles::VersionFileName(PackageName)));
    if (!version || !PackageFiles::IsSafeName(Trim(*version)))
    {
        return nullptr;
    }
    const std::optional<std::string> json =
        ReadWholeFile(BuildinFile(PackageFiles::ManifestFileName(PackageName, Trim(*version))));
    if (!json)
    {
        return nullptr;
    }
    // Unlike for the cached manifest, an exception from parsing is passed on to the caller, as is
    // the one for a wrong package name; null means only that a file is absent or the version
    // unusable.
    auto manifest = std::make_shared<PackageManifest>(PackageManifest::FromJson(*json));
    if (manifest->PackageName != PackageName)
    {
        throw FormatException("packaged manifest of " + PackageName + " names " + manifest->PackageName);
    }
    return manifest;
}

// The pointers lead into `manifest.Bundles`, so they hold only while that manifest lives and its
// list is unchanged.
std::vector<const PackageBundle*> PackageStorage::UnverifiedCachedBundles(
    const PackageManifest& manifest) const
{
    std::vector<const PackageBundle*> found;
    std::error_code error;
    for (const PackageBundle& bundle : manifest.Bundles)
    {
        // The set lookup comes first and spares the disk access for verified bundles. With the
        // error code overload a failing check does not throw; the bundle is left out.
        if (!Verified.contains(bundle.FileHash) && std::filesystem::exists(CacheBundlePath(bundle), error))
        {
            found.push_back(&bundle);
        }
    }
    return found;
}

std::shared_ptr<BundleDownload> ShareDownload(const std::shared_ptr<PackageStorage>& storage,
                                              const PackageBundle& bundle, int retries)
{
    // The slot is weak, so the users of a download keep it alive, not the storage. An expired or
    // ended download is replaced here, which lets a bundle that failed be tried again.
    std::weak_ptr<BundleDownload>& slot = storage->Downloads[bundle.FileHash];
    if (std::shared_ptr<BundleDownload> running = slot.lock(); running && !running->Poll())
    {
        return running;
    }
    auto download = std::make_shared<BundleDownload>(storage, bundle, retries);
    slot = download;
    return download;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    // Binary mode keeps line endings as they are on disk, so an MD5 of the result covers the exact
    // bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
    {
        return std::nullopt;
    }
    return std::move(content).str();
}

void WriteFileAtomically(const std::string& path, std::string_view content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ReplacingFile file(path);
    file.Stream().Write({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    file.Commit(ReplacingFile::Durability::Synced);
}

std::string Md5Hex(std::string_view content)
{
    return MD5Helper::GenerateMD5(content);
}

std::string Trim(std::string_view text)
{
    // For " 1.2\r\n" first is 1 and last is 3, so 3 characters are kept: "1.2". Text of white
    // space alone returns early, because substr from npos would throw.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace Vyr::Assets
