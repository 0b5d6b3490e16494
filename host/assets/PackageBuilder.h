#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/IDecryptionServices.h"
#include "host/assets/PackageManifest.h"

namespace Vyr::Assets
{

/// Bundle name → the download tags of that bundle.
using TagMap = std::map<std::string, std::vector<std::string>, std::less<>>;

struct PackageBuildOptions
{
    std::string PackageName;
    std::string PackageVersion;
    /// Each file at the top of the folder becomes a bundle of its own, named by the file name;
    /// each folder at the top becomes one bundle, named by the folder, of every file under it.
    /// An asset's location is its file name, so file names must be unique in the package.
    std::string SourceFolder;
    TagMap Tags;
    /// Receives the bundle files (by content hash), the manifest, its hash file and the
    /// version file: what a content server serves and what an application packages.
    std::string OutputFolder;
    /// Turns each engine bundle into its stored form; null stores the bundles as they are.
    IEncryptionServices* Encryption = nullptr;
    /// After each bundle: bundles done, bundles in all, the bundle's name.
    std::function<void(std::size_t, std::size_t, const std::string&)> Progress;
};

/// The build side of the asset packages: one package version from a folder.
class PackageBuilder
{
public:
    PackageBuilder() = delete;

    /// Writes the package version; throws ArgumentException for bad options or source files
    /// (naming the file) and IOException when the output cannot be written. The version file
    /// is written last, so a failed build never announces a version whose files are missing.
    static PackageManifest Build(const PackageBuildOptions& options);

    /// Reads a tag map: a JSON object of bundle names, each with a list of tag texts.
    [[nodiscard]] static TagMap ReadTagMap(std::string_view json);
    /// The kind a file's extension gives: ".png" is an image, anything else raw bytes.
    [[nodiscard]] static AssetKind KindOf(std::string_view fileName);
};

}  // namespace Vyr::Assets
