/*
 * Turns a source folder into a package: bundle files, a manifest, its hash and a version file.
 * Build checks the options, lets CollectBundles group the content, then packs the bundles one by
 * one, optionally passes them through the encryption service, and stores them under names taken
 * from their content. The manifest grows alongside the bundles and is written after them, with the
 * version file last. KindOf decides how a file is packed, and ReadTagMap parses the JSON form of
 * the tags that Build takes. Invalid input ends in an exception.
 */
#include "host/assets/PackageBuilder.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/compression/Crc32.h"
#include "core/errors/Exception.h"
#include "core/serialization/BsonDocument.h"
#include "host/assets/PackageStorage.h"
#include "host/engine/AssetBundle.h"
#include "host/engine/Texture2D.h"

namespace Vyr::Assets
{
namespace fs = std::filesystem;
namespace
{

struct BundleSource
{
    std::string Name;
    std::vector<fs::path> Files;
};

// A top-level folder becomes one bundle with the files of its whole subtree, a top-level file a
// bundle of its own. `ui/a.png`, `ui/icons/b.png` and `notes.txt` give `ui` with two files and
// `notes.txt` with one. A folder with nothing to pack gives no bundle.
std::vector<BundleSource> CollectBundles(const fs::path& source)
{
    std::vector<BundleSource> bundles;
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
    {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.'))
        {
            continue;  // hidden files are not content
        }
        if (entry.is_directory())
        {
            BundleSource bundle{name, {}};
            for (const fs::directory_entry& file : fs::recursive_directory_iterator(entry.path()))
            {
                if (file.is_regular_file() && !file.path().filename().string().starts_with('.'))
                {
                    bundle.Files.push_back(file.path());
                }
            }
            std::ranges::sort(bundle.Files);
            if (!bundle.Files.empty())
            {
                bundles.push_back(std::move(bundle));
            }
        }
        else if (entry.is_regular_file())
        {
            bundles.push_back({name, {entry.path()}});
        }
    }
    // Directory iteration has no fixed order; sorting the files above and the bundles here makes
    // the order in the manifest repeatable.
    std::ranges::sort(bundles, {}, &BundleSource::Name);
    return bundles;
}

std::vector<std::byte> ReadBytes(const fs::path& path)
{
    const std::optional<std::string> text = ReadWholeFile(path.string());
    if (!text)
    {
        throw IOException("cannot read " + path.string());
    }
    const auto* data = reinterpret_cast<const std::byte*>(text->data());
    return {data, data + text->size()};
}

std::uint32_t CrcOf(std::span<const std::byte> bytes)
{
    return Crc32::Compute({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string_view TextOf(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

AssetKind PackageBuilder::KindOf(std::string_view fileName)
{
    std::string extension = fs::path(std::string(fileName)).extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for most negative values.
    // `Icon.PNG` counts as a texture; `notes.txt` or a name without an extension is text.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".png" ? AssetKind::Texture2D : AssetKind::TextAsset;
}

PackageManifest PackageBuilder::Build(const PackageBuildOptions& options)
{
    // Name and version become part of the output file names, so both are checked before anything
    // is written.
    if (!PackageFiles::IsSafeName(options.PackageName))
    {
        throw ArgumentException("package name \"" + options.PackageName +
                                "\" must be letters, digits, '.', '_' or '-'");
    }
    if (!PackageFiles::IsSafeName(options.PackageVersion))
    {
        throw ArgumentException("package version \"" + options.PackageVersion +
                                "\" must be letters, digits, '.', '_' or '-'");
    }
    if (!fs::is_directory(options.SourceFolder))
    {
        throw ArgumentException("source folder " + options.SourceFolder + " does not exist");
    }
    const std::vector<BundleSource> sources = CollectBundles(options.SourceFolder);
    for (const auto& [bundleName, tags] : options.Tags)
    {
        // A misspelt bundle name in the tag map stops the build here instead of silently leaving a
        // bundle untagged.
        if (std::ranges::find(sources, bundleName, &BundleSource::Name) == sources.end())
        {
            throw ArgumentException("the tag map names " + bundleName +
                                    ", which is no bundle of the package");
        }
    }

    const fs::path output(options.OutputFolder);
    fs::create_directories(output);
    const fs::path scratch = output / (".build-" + options.PackageName);
    fs::create_directories(scratch);

    PackageManifest manifest;
    manifest.PackageName = options.PackageName;
    manifest.PackageVersion = options.PackageVersion;
    std::set<std::string> addresses;
    for (std::size_t index = 0; index < sources.size(); ++index)
    {
        const BundleSource& source = sources[index];
        std::vector<Engine::BundleAsset> assets;
        for (const fs::path& file : source.Files)
        {
            const std::string address = file.filename().string();
            // The address is the bare file name and the set spans all bundles, so `ui/icon.png`
            // and `shop/icon.png` collide.
            if (!addresses.insert(address).second)
            {
                throw ArgumentException("two files are named " + address + " (" + file.string() +
                                        "); locations must be unique in a package");
            }
            std::vector<std::byte> bytes = ReadBytes(file);
            const AssetKind kind = KindOf(address);
            // The image is decoded only to check it; the bundle gets the file's own bytes.
            if (kind == AssetKind::Texture2D && !Engine::Texture2D::FromPng(bytes))
            {
                throw ArgumentException(file.string() + " is not a PNG image");
            }
            manifest.Assets.push_back({address, kind, source.Name});
            assets.push_back({address,
                              kind == AssetKind::Texture2D ? Engine::BundleAssetKind::Texture
                                                           : Engine::BundleAssetKind::Text,
                              std::move(bytes)});
        }
        const std::vector<std::byte> raw = Engine::EncodeAssetBundle(assets);
        std::vector<std::byte> stored = raw;
        bool encrypted = false;
        if (options.Encryption != nullptr)
        {
            // The service takes a path, not bytes, so the raw bundle sits in the scratch folder
            // for the length of the call. If the service declines, `stored` stays the raw copy.
            const fs::path rawPath = scratch / (source.Name + ".bundle");
            WriteFileAtomically(rawPath.string(), TextOf(raw));
            EncryptResult result = options.Encryption->Encrypt({source.Name, rawPath.string()});
            fs::remove(rawPath);
            if (result.Encrypted)
            {
                stored = std::move(result.EncryptedData);
                encrypted = true;
            }
        }
        PackageBundle bundle;
        bundle.BundleName = source.Name;
        // Hash, size and FileCRC describe the stored file, which is what a download is verified
        // against; ContentCRC describes the engine bundle before encryption. Without encryption
        // the two CRCs are equal.
        bundle.FileHash = Md5Hex(TextOf(stored));
        bundle.FileSize = stored.size();
        bundle.FileCRC = CrcOf(stored);
        bundle.ContentCRC = CrcOf(raw);
        bundle.Encrypted = encrypted;
        if (const auto tags = options.Tags.find(source.Name); tags != options.Tags.end())
        {
            bundle.Tags = tags->second;
        }
        const fs::path target = output / bundle.FileName();
        if (!fs::exists(target))  // named by content: an existing file is this one
        {
            WriteFileAtomically(target.string(), TextOf(stored));
        }
        manifest.Bundles.push_back(std::move(bundle));
        if (options.Progress)
        {
            options.Progress(index + 1, sources.size(), source.Name);
        }
    }
    fs::remove_all(scratch);

    // Serialized once, because the hash must be that of the very text that is written.
    const std::string json = manifest.ToJson();
    WriteFileAtomically(
        (output / PackageFiles::ManifestFileName(options.PackageName, options.PackageVersion)).string(),
        json);
    WriteFileAtomically(
        (output / PackageFiles::HashFileName(options.PackageName, options.PackageVersion)).string(),
        Md5Hex(json));
    // Written last, so the file names this version only when its bundles, manifest and hash are in
    // place. An exception before this point leaves a previous version file untouched.
    WriteFileAtomically((output / PackageFiles::VersionFileName(options.PackageName)).string(),
                        options.PackageVersion);
    return manifest;
}

// Expects an object that maps bundle names to lists of tags: `{"ui":["base","hd"]}` gives `ui` the
// tags `base` and `hd`.
TagMap PackageBuilder::ReadTagMap(std::string_view json)
{
    BsonDocument document;
    document.ParseJson(json);
    TagMap tags;
    bson_iter_t it = document.Iterate();
    while (bson_iter_next(&it))
    {
        const std::string bundle = bson_iter_key(&it);
        if (!BSON_ITER_HOLDS_ARRAY(&it))
        {
            throw FormatException("tag map: the tags of " + bundle + " are not a list");
        }
        // Creates the entry even for an empty list, so Build still checks that name against the
        // bundles.
        std::vector<std::string>& list = tags[bundle];
        bson_iter_t child;
        bson_iter_recurse(&it, &child);
        while (bson_iter_next(&child))
        {
            std::uint32_t length = 0;
            const char* text = BSON_ITER_HOLDS_UTF8(&child) ? bson_iter_utf8(&child, &length) : nullptr;
            // Rejects empty strings as well as values that are not strings.
            if (text == nullptr || length == 0)
            {
                throw FormatException("tag map: a tag of " + bundle + " is not a text");
            }
            list.emplace_back(text, length);
        }
    }
    return tags;
}

}  // namespace Vyr::Assets
