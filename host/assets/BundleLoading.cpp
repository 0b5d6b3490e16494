/*
 * Reads engine bundles from a file or from memory and picks assets out of them. Loading from a
 * file reads everything after the offset into a buffer and hands that to the memory path, so both
 * share one CRC check. An unreadable file or a CRC mismatch comes back as null.
 */
#include "host/assets/BundleLoading.h"

#include <fstream>
#include <optional>

#include "core/compression/Crc32.h"

namespace Vyr::Assets
{
namespace
{

std::optional<std::vector<std::byte>> ReadFileFrom(const std::string& path, std::uint64_t offset)
{
    // Opened at the end so that tellg gives the length, which is why the read needs the seek back
    // to `offset`. A 100-byte file with offset 16 yields 84 bytes.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        return std::nullopt;
    }
    const auto length = static_cast<std::uint64_t>(file.tellg());
    // Keeps the unsigned subtraction below from wrapping; an offset equal to the length passes and
    // gives an empty buffer.
    if (length < offset)
    {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(length - offset);
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::shared_ptr<Engine::AssetBundle> LoadBundleFromFile(const std::string& path, std::uint32_t crc,
                                                        std::uint64_t offset)
{
    const std::optional<std::vector<std::byte>> bytes = ReadFileFrom(path, offset);
    return bytes ? LoadBundleFromMemory(*bytes, crc) : nullptr;
}

std::shared_ptr<Engine::AssetBundle> LoadBundleFromMemory(std::span<const std::byte> bytes, std::uint32_t crc)
{
    if (crc != 0 &&
        Crc32::Compute({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}) != crc)
    {
        return nullptr;
    }
    return Engine::AssetBundle::LoadFromMemory(bytes);
}

std::shared_ptr<Engine::EngineObject> FindAsset(const Engine::AssetBundle& bundle, std::string_view name,
                                                AssetKind kind)
{
    for (const std::shared_ptr<Engine::EngineObject>& asset : bundle.LoadAllAssets())
    {
        // The first asset with this name decides: if its kind is wrong, the search ends with null.
        if (asset->Name() == name)
        {
            return IsKind(*asset, kind) ? asset : nullptr;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Engine::EngineObject>> AssetsOfKind(const Engine::AssetBundle& bundle,
                                                                AssetKind kind)
{
    std::vector<std::shared_ptr<Engine::EngineObject>> found;
    for (const std::shared_ptr<Engine::EngineObject>& asset : bundle.LoadAllAssets())
    {
        if (IsKind(*asset, kind))
        {
            found.push_back(asset);
        }
    }
    return found;
}

}  // namespace Vyr::Assets
