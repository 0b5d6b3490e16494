/*
 * Reads, builds and serves asset bundles. Loading from a file reduces to loading from memory,
 * which checks the checksum, the magic and every table entry before it hands out a bundle, and
 * copies the asset bytes so the input may go away afterwards. Assets are decoded on the first
 * LoadAsset and kept in their entry, so later calls share one object. Nothing here takes a lock,
 * so callers must not load assets from one bundle on several threads at once. Damaged input gives
 * null, whereas Build throws on a name it cannot store.
 */
#include "host/assets/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>

#include "core/compression/Crc32.h"

namespace Vyr::Assets
{
namespace
{

// Cursor over bytes it does not own. position_ never passes the end, so the remaining length, size
// minus position, cannot wrap. A read that does not fit returns nullopt and leaves the position
// where it was.
class Reader
{
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    // Meant for unsigned integers, assembled low byte first whatever the host's byte order: 02 01
    // read as 16 bits is 258.
    template <typename T>
    std::optional<T> Read()
    {
        if (bytes_.size() - position_ < sizeof(T))
        {
            return std::nullopt;
        }
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
        {
            value |= static_cast<T>(static_cast<T>(std::to_integer<std::uint8_t>(bytes_[position_ + i]))
                                    << (8 * i));
        }
        position_ += sizeof(T);
        return value;
    }

    std::optional<std::span<const std::byte>> Take(std::size_t count)
    {
        // Compared with what remains rather than as position_ + count, which could overflow for a
        // huge count.
        if (bytes_.size() - position_ < count)
        {
            return std::nullopt;
        }
        const auto taken = bytes_.subspan(position_, count);
        position_ += count;
        return taken;
    }

private:
    std::span<const std::byte> bytes_;
    std::size_t position_ = 0;
};

template <typename T>
void Append(std::vector<std::byte>& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        // Widened to 64 bits first so that the shift is valid for every T; the low byte goes out
        // first, matching Reader::Read.
        out.push_back(static_cast<std::byte>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFFU));
    }
}

std::optional<std::vector<std::byte>> ReadFileFrom(const std::string& path, std::uint64_t offset)
{
    // Opened at the end so that tellg gives the file length.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        return std::nullopt;
    }
    const auto length = static_cast<std::uint64_t>(file.tellg());
    // Keeps the subtraction below from wrapping. An offset equal to the length passes and gives an
    // empty vector, which LoadFromMemory then refuses for lack of a magic.
    if (length < offset)
    {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(length - offset);
    file.seekg(static_cast<std::streamoff>(offset));
    // A short read sets the stream's fail state, so a partly filled buffer is never returned.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        return std::nullopt;
    }
    return bytes;
}

// Checks the raw byte before it is cast to AssetKind. A new kind has to be added here too, or
// bundles holding it will not load.
bool IsKnownKind(std::uint8_t kind)
{
    return kind == static_cast<std::uint8_t>(AssetKind::TextAsset) ||
           kind == static_cast<std::uint8_t>(AssetKind::Texture2D);
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::uint32_t crc,
                                                       std::uint64_t offset)
{
    const std::optional<std::vector<std::byte>> bytes = ReadFileFrom(path, offset);
    // The checksum and the table's offsets both refer to the bytes from `offset` on, not to the
    // whole file.
    return bytes ? LoadFromMemory(*bytes, crc) : nullptr;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::byte> bytes, std::uint32_t crc)
{
    if (crc != 0 &&
        Crc32::Compute({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}) != crc)
    {
        return nullptr;
    }
    Reader reader(bytes);
    const auto magic = reader.Take(Magic.size());
    if (!magic || std::memcmp(magic->data(), Magic.data(), Magic.size()) != 0)
    {
        return nullptr;
    }
    const std::optional<std::uint32_t> count = reader.Read<std::uint32_t>();
    if (!count)
    {
        return nullptr;
    }
    // No space is reserved from the count, which comes from the input. An entry takes at least 19
    // bytes, so an inflated count soon runs out of table and gives null.
    auto bundle = std::make_shared<AssetBundle>();
    for (std::uint32_t i = 0; i < *count; ++i)
    {
        const auto nameLength = reader.Read<std::uint16_t>();
        // Reads may fail from here on without an early return; nothing is used until the combined
        // test below has passed.
        const auto name = nameLength ? reader.Take(*nameLength) : std::nullopt;
        const auto kind = reader.Read<std::uint8_t>();
        const auto dataOffset = reader.Read<std::uint64_t>();
        const auto size = reader.Read<std::uint64_t>();
        // The offset is tested first so that the subtraction cannot wrap. In a bundle of 100
        // bytes, offset 90 allows a size of 10 and refuses 11.
        if (!name || !kind || !dataOffset || !size || !IsKnownKind(*kind) || *dataOffset > bytes.size() ||
            *size > bytes.size() - *dataOffset)
        {
            return nullptr;
        }
        const auto* data = bytes.data() + *dataOffset;
        // Loaded starts out null, which LoadAsset takes as not yet decoded.
        bundle->assets_.push_back(
            Stored{std::string(reinterpret_cast<const char*>(name->data()), name->size()),
                   static_cast<AssetKind>(*kind), std::vector<std::byte>(data, data + *size), nullptr});
    }
    return bundle;
}

// Works in three passes over the same map: measure the table, write the table, write the data. The
// map's fixed order is what makes the offsets of the second pass fit the bytes of the third.
std::vector<std::byte> AssetBundle::Build(const std::map<std::string, Entry>& assets)
{
    std::vector<std::byte> out(reinterpret_cast<const std::byte*>(Magic.data()),
                               reinterpret_cast<const std::byte*>(Magic.data()) + Magic.size());
    Append<std::uint32_t>(out, static_cast<std::uint32_t>(assets.size()));
    std::uint64_t dataOffset = out.size();
    for (const auto& [name, entry] : assets)
    {
        // The table stores the length in 16 bits, so 65535 is the longest name that fits.
        if (name.size() > std::numeric_limits<std::uint16_t>::max())
        {
            throw std::length_error("asset name too long: " + name.substr(0, 64));
        }
        // Must match the fields written below: name length, name, kind, offset and size. A single
        // asset called "a" gives 12 + 2 + 1 + 1 + 8 + 8 = 32, where its data starts.
        dataOffset += 2 + name.size() + 1 + 8 + 8;
    }
    for (const auto& [name, entry] : assets)
    {
        Append<std::uint16_t>(out, static_cast<std::uint16_t>(name.size()));
        out.insert(out.end(), reinterpret_cast<const std::byte*>(name.data()),
                   reinterpret_cast<const std::byte*>(name.data()) + name.size());
        Append<std::uint8_t>(out, static_cast<std::uint8_t>(entry.Kind));
        Append<std::uint64_t>(out, dataOffset);
        Append<std::uint64_t>(out, entry.Bytes.size());
        // Moves on to where the next asset's data will begin; no padding goes between assets.
        dataOffset += entry.Bytes.size();
    }
    for (const auto& [name, entry] : assets)
    {
        out.insert(out.end(), entry.Bytes.begin(), entry.Bytes.end());
    }
    return out;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    names.reserve(assets_.size());
    for (const Stored& stored : assets_)
    {
        names.push_back(stored.Name);
    }
    return names;
}

bool AssetBundle::Contains(std::string_view name) const
{
    return std::ranges::any_of(assets_, [&](const Stored& stored) { return stored.Name == name; });
}

std::shared_ptr<AssetObject> AssetBundle::LoadAsset(std::string_view name, AssetKind kind)
{
    const auto found =
        std::ranges::find_if(assets_, [&](const Stored& stored) { return stored.Name == name; });
    // The first entry with the name decides; if its kind differs, the search does not go on.
    if (found == assets_.end() || found->Kind != kind)
    {
        return nullptr;
    }
    if (!found->Loaded)
    {
        if (kind == AssetKind::Texture2D)
        {
            std::optional<Engine::Texture2D> texture = Engine::Texture2D::FromPng(found->Bytes);
            if (!texture)
            {
                // The failure is not remembered, so a later call tries to decode the image again.
                return nullptr;
            }
            found->Loaded = std::make_shared<TextureAsset>(found->Name, std::move(*texture));
        }
        else
        {
            found->Loaded = std::make_shared<TextAsset>(found->Name, found->Bytes);
        }
    }
    return found->Loaded;
}

std::vector<std::shared_ptr<AssetObject>> AssetBundle::LoadAllAssets(AssetKind kind)
{
    std::vector<std::shared_ptr<AssetObject>> loaded;
    for (const Stored& stored : assets_)
    {
        if (stored.Kind == kind)
        {
            // Goes through LoadAsset to share its cached objects. An asset that does not decode is
            // left out, so the result can be shorter than the number of entries of this kind.
            if (std::shared_ptr<AssetObject> asset = LoadAsset(stored.Name, kind))
            {
                loaded.push_back(std::move(asset));
            }
        }
    }
    return loaded;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::LoadFromFileAsync(const std::string& path,
                                                                                      std::uint32_t crc,
                                                                                      std::uint64_t offset)
{
    // The load runs to its end before the request exists. A failure shows as a null bundle inside
    // the request, not as a null request.
    return std::make_shared<AssetBundleCreateRequest>(AssetBundle::LoadFromFile(path, crc, offset));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::LoadFromMemoryAsync(
    std::span<const std::byte> bytes, std::uint32_t crc)
{
    // `bytes` need only stay valid during this call, because the bundle holds copies.
    return std::make_shared<AssetBundleCreateRequest>(AssetBundle::LoadFromMemory(bytes, crc));
}

}  // namespace Vyr::Assets
