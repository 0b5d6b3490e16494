#include "host/assets/PackageManifest.h"

#include <algorithm>
#include <set>

#include "core/errors/Exception.h"
#include "core/serialization/BsonDocument.h"

namespace Vyr::Assets
{
namespace
{

void AppendText(bson_t* document, const char* key, std::string_view value)
{
    bson_append_utf8(document, key, -1, value.data(), static_cast<int>(value.size()));
}

void AppendTextArray(bson_t* document, const char* key, const std::vector<std::string>& values)
{
    bson_t array;
    bson_append_array_begin(document, key, -1, &array);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        AppendText(&array, std::to_string(i).c_str(), values[i]);
    }
    bson_append_array_end(document, &array);
}

[[noreturn]] void Fail(std::string_view what)
{
    throw FormatException("manifest: " + std::string(what));
}

std::string ReadText(const bson_iter_t& it, std::string_view key)
{
    if (!BSON_ITER_HOLDS_UTF8(&it))
    {
        Fail(std::string(key) + " is not a text");
    }
    std::uint32_t length = 0;
    const char* text = bson_iter_utf8(&it, &length);
    return {text, length};
}

std::int64_t ReadInteger(const bson_iter_t& it, std::string_view key)
{
    if (BSON_ITER_HOLDS_INT32(&it))
    {
        return bson_iter_int32(&it);
    }
    if (BSON_ITER_HOLDS_INT64(&it))
    {
        return bson_iter_int64(&it);
    }
    Fail(std::string(key) + " is not an integer");
}

template <typename Each>
void ForEachElement(const bson_iter_t& it, std::string_view key, Each each)
{
    if (!BSON_ITER_HOLDS_ARRAY(&it))
    {
        Fail(std::string(key) + " is not a list");
    }
    bson_iter_t child;
    bson_iter_recurse(&it, &child);
    while (bson_iter_next(&child))
    {
        each(child);
    }
}

template <typename Each>
void ForEachMember(const bson_iter_t& it, std::string_view what, Each each)
{
    if (!BSON_ITER_HOLDS_DOCUMENT(&it))
    {
        Fail(std::string(what) + " is not an object");
    }
    bson_iter_t child;
    bson_iter_recurse(&it, &child);
    while (bson_iter_next(&child))
    {
        each(std::string_view(bson_iter_key(&child)), child);
    }
}

PackageBundle ReadBundle(const bson_iter_t& it)
{
    PackageBundle bundle;
    ForEachMember(
        it, "bundle",
        [&](std::string_view key, const bson_iter_t& member)
        {
            if (key == "BundleName")
            {
                bundle.BundleName = ReadText(member, key);
            }
            else if (key == "FileHash")
            {
                bundle.FileHash = ReadText(member, key);
            }
            else if (key == "FileSize")
            {
                const std::int64_t size = ReadInteger(member, key);
                if (size < 0)
                {
                    Fail("FileSize is negative");
                }
                bundle.FileSize = static_cast<std::uint64_t>(size);
            }
            else if (key == "FileCRC" || key == "ContentCRC")
            {
                const std::int64_t crc = ReadInteger(member, key);
                if (crc < 0 || crc > 0xFFFFFFFFLL)
                {
                    Fail(std::string(key) + " is out of range");
                }
                (key == "FileCRC" ? bundle.FileCRC : bundle.ContentCRC) = static_cast<std::uint32_t>(crc);
            }
            else if (key == "Encrypted")
            {
                bundle.Encrypted = BSON_ITER_HOLDS_BOOL(&member) && bson_iter_bool(&member);
            }
            else if (key == "Tags")
            {
                ForEachElement(member, key,
                               [&](const bson_iter_t& tag) { bundle.Tags.push_back(ReadText(tag, key)); });
            }
        });
    if (bundle.BundleName.empty() || !PackageFiles::IsMd5Hex(bundle.FileHash))
    {
        Fail("a bundle needs a name and a 32-digit lowercase FileHash");
    }
    return bundle;
}

PackageAsset ReadAsset(const bson_iter_t& it)
{
    PackageAsset asset;
    ForEachMember(it, "asset",
                  [&](std::string_view key, const bson_iter_t& member)
                  {
                      if (key == "Address")
                      {
                          asset.Address = ReadText(member, key);
                      }
                      else if (key == "BundleName")
                      {
                          asset.BundleName = ReadText(member, key);
                      }
                      else if (key == "Kind")
                      {
                          const std::int64_t kind = ReadInteger(member, key);
                          if (kind != static_cast<int>(AssetKind::TextAsset) &&
                              kind != static_cast<int>(AssetKind::Texture2D))
                          {
                              Fail("unknown asset kind " + std::to_string(kind));
                          }
                          asset.Kind = static_cast<AssetKind>(kind);
                      }
                  });
    if (asset.Address.empty())
    {
        Fail("an asset needs an address");
    }
    return asset;
}

}  // namespace

bool PackageBundle::HasAnyTag(std::span<const std::string> tags) const
{
    return std::ranges::any_of(
        tags, [&](const std::string& tag) { return std::ranges::find(Tags, tag) != Tags.end(); });
}

const PackageBundle* PackageManifest::FindBundle(std::string_view bundleName) const
{
    const auto found = std::ranges::find(Bundles, bundleName, &PackageBundle::BundleName);
    return found == Bundles.end() ? nullptr : &*found;
}

const PackageAsset* PackageManifest::FindAsset(std::string_view address) const
{
    const auto found = std::ranges::find(Assets, address, &PackageAsset::Address);
    return found == Assets.end() ? nullptr : &*found;
}

std::string PackageManifest::ToJson() const
{
    BsonDocument document;
    bson_t* root = document.Get();
    bson_append_int32(root, "FileVersion", -1, FileVersion);
    AppendText(root, "PackageName", PackageName);
    AppendText(root, "PackageVersion", PackageVersion);
    bson_t bundles;
    bson_append_array_begin(root, "Bundles", -1, &bundles);
    for (std::size_t i = 0; i < Bundles.size(); ++i)
    {
        const PackageBundle& bundle = Bundles[i];
        bson_t item;
        bson_append_document_begin(&bundles, std::to_string(i).c_str(), -1, &item);
        AppendText(&item, "BundleName", bundle.BundleName);
        AppendText(&item, "FileHash", bundle.FileHash);
        bson_append_int64(&item, "FileSize", -1, static_cast<std::int64_t>(bundle.FileSize));
        bson_append_int64(&item, "FileCRC", -1, bundle.FileCRC);
        bson_append_int64(&item, "ContentCRC", -1, bundle.ContentCRC);
        bson_append_bool(&item, "Encrypted", -1, bundle.Encrypted);
        AppendTextArray(&item, "Tags", bundle.Tags);
        bson_append_document_end(&bundles, &item);
    }
    bson_append_array_end(root, &bundles);
    bson_t assets;
    bson_append_array_begin(root, "Assets", -1, &assets);
    for (std::size_t i = 0; i < Assets.size(); ++i)
    {
        const PackageAsset& asset = Assets[i];
        bson_t item;
        bson_append_document_begin(&assets, std::to_string(i).c_str(), -1, &item);
        AppendText(&item, "Address", asset.Address);
        bson_append_int32(&item, "Kind", -1, static_cast<int>(asset.Kind));
        AppendText(&item, "BundleName", asset.BundleName);
        bson_append_document_end(&assets, &item);
    }
    bson_append_array_end(root, &assets);
    return document.ToJson();
}

PackageManifest PackageManifest::FromJson(std::string_view json)
{
    BsonDocument document;
    document.ParseJson(json);
    PackageManifest manifest;
    manifest.FileVersion = 0;
    bson_iter_t it = document.Iterate();
    while (bson_iter_next(&it))
    {
        const std::string_view key = bson_iter_key(&it);
        if (key == "FileVersion")
        {
            manifest.FileVersion = static_cast<std::int32_t>(ReadInteger(it, key));
        }
        else if (key == "PackageName")
        {
            manifest.PackageName = ReadText(it, key);
        }
        else if (key == "PackageVersion")
        {
            manifest.PackageVersion = ReadText(it, key);
        }
        else if (key == "Bundles")
        {
            ForEachElement(it, key,
                           [&](const bson_iter_t& item) { manifest.Bundles.push_back(ReadBundle(item)); });
        }
        else if (key == "Assets")
        {
            ForEachElement(it, key,
                           [&](const bson_iter_t& item) { manifest.Assets.push_back(ReadAsset(item)); });
        }
    }
    if (manifest.FileVersion != CurrentFileVersion)
    {
        Fail("file version " + std::to_string(manifest.FileVersion) + " is not " +
             std::to_string(CurrentFileVersion));
    }
    std::set<std::string_view> bundleNames;
    for (const PackageBundle& bundle : manifest.Bundles)
    {
        if (!bundleNames.insert(bundle.BundleName).second)
        {
            Fail("bundle " + bundle.BundleName + " is listed twice");
        }
    }
    std::set<std::string_view> addresses;
    for (const PackageAsset& asset : manifest.Assets)
    {
        if (!addresses.insert(asset.Address).second)
        {
            Fail("asset " + asset.Address + " is listed twice");
        }
        if (!bundleNames.contains(asset.BundleName))
        {
            Fail("asset " + asset.Address + " names the unknown bundle " + asset.BundleName);
        }
    }
    return manifest;
}

std::string PackageFiles::VersionFileName(std::string_view packageName)
{
    return std::string(packageName) + ".version";
}

std::string PackageFiles::HashFileName(std::string_view packageName, std::string_view version)
{
    return std::string(packageName) + "_" + std::string(version) + ".hash";
}

std::string PackageFiles::ManifestFileName(std::string_view packageName, std::string_view version)
{
    return std::string(packageName) + "_" + std::string(version) + ".json";
}

bool PackageFiles::IsMd5Hex(std::string_view hash) noexcept
{
    return hash.size() == 32 &&
           std::ranges::all_of(hash, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool PackageFiles::IsSafeName(std::string_view name) noexcept
{
    return !name.empty() && name.size() <= 128 && name.front() != '.' &&
           std::ranges::all_of(name,
                               [](char c)
                               {
                                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                               });
}

}  // namespace Vyr::Assets
