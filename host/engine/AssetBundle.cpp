/*
 * Converts between named assets and the bytes of a bundle file. Loading checks the magic and the
 * checksum, then walks the records through a bounds-checked reader and builds an engine object
 * from each one. The first bad record rejects the whole bundle, so callers get either all the
 * assets or null. Encoding writes the same fields in the same order, so a change to the layout has
 * to be made on both sides.
 */
#include "host/engine/AssetBundle.h"

#include <cstring>
#include <optional>
#include <utility>

#include "core/compression/Crc32.h"
#include "core/errors/Exception.h"
#include "host/engine/FileBytes.h"
#include "host/engine/TextAsset.h"
#include "host/engine/Texture2D.h"

namespace Vyr::Engine
{

namespace
{

constexpr std::size_t kCrcSize = 4;

std::span<const std::uint8_t> AsUnsigned(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Writes the low `width` bytes of `value`, least significant first: 0x0102 with width 4 becomes 02
// 01 00 00. `Reader::Number` is the inverse.
void Append(std::vector<std::byte>& out, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
    {
        out.push_back(static_cast<std::byte>((value >> (8U * i)) & 0xFFU));
    }
}

// Reads the file's fields in order; every read checks it stays inside the bytes.
class Reader
{
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    std::optional<std::uint64_t> Number(std::size_t width)
    {
        // `at_` never passes the end, so the subtraction cannot wrap. A failed read leaves the
        // position unchanged.
        if (bytes_.size() - at_ < width)
        {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
        {
            value |= std::to_integer<std::uint64_t>(bytes_[at_ + i]) << (8U * i);
        }
        at_ += width;
        return value;
    }

    std::optional<std::span<const std::byte>> Bytes(std::uint64_t count)
    {
        // Compares against what is left instead of adding `count` to `at_`: `count` comes from the
        // file and can be near the 64-bit limit, where a sum would wrap. Once this passes, the
        // casts below lose nothing.
        if (bytes_.size() - at_ < count)
        {
            return std::nullopt;
        }
        const auto taken = bytes_.subspan(at_, static_cast<std::size_t>(count));
        at_ += static_cast<std::size_t>(count);
        return taken;
    }

    [[nodiscard]] bool AtEnd() const noexcept { return at_ == bytes_.size(); }

private:
    std::span<const std::byte> bytes_;
    std::size_t at_ = 0;
};

// The result owns its data, since `bytes` is only a view into the caller's buffer. Null means the
// texture did not decode or the kind is unknown.
std::shared_ptr<EngineObject> MakeAsset(BundleAssetKind kind, std::span<const std::byte> bytes)
{
    switch (kind)
    {
        case BundleAssetKind::Text:
            return std::make_shared<TextAsset>(std::vector<std::byte>(bytes.begin(), bytes.end()));
        case BundleAssetKind::Texture:
            if (auto texture = Texture2D::FromPng(bytes))
            {
                return std::make_shared<Texture2D>(std::move(*texture));
            }
            return nullptr;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path)
{
    std::optional<std::vector<std::byte>> bytes;
    try
    {
        bytes = ReadFileIfExists(path);
    }
    catch (const IOException&)
    {
        // An unreadable file is reported like a missing one; exceptions of other types still reach
        // the caller.
        return nullptr;
    }
    return bytes ? LoadFromMemory(*bytes) : nullptr;
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::byte> bytes)
{
    // The length test comes first, so that `memcmp` and the split below stay inside the bytes. It
    // needs 12 of them: 8 of magic and 4 of checksum.
    if (bytes.size() < FileMagic.size() + kCrcSize ||
        std::memcmp(bytes.data(), FileMagic.data(), FileMagic.size()) != 0)
    {
        return nullptr;
    }
    const auto body = bytes.first(bytes.size() - kCrcSize);
    Reader crc(bytes.last(kCrcSize));
    // The checksum covers the magic as well as the records, everything except its own 4 bytes.
    if (Crc32::Compute(AsUnsigned(body)) != crc.Number(kCrcSize))
    {
        return nullptr;
    }
    Reader reader(body.subspan(FileMagic.size()));
    const auto count = reader.Number(4);
    if (!count)
    {
        return nullptr;
    }
    std::vector<std::shared_ptr<EngineObject>> assets;
    // Nothing is reserved from `count`, which is just a number in the file: if it claims more
    // records than there are, the loop ends at the first read that runs out.
    for (std::uint64_t i = 0; i < *count; ++i)
    {
        // Each read happens only if the one before it succeeded, so `data` being set implies that
        // all the others are. The check below tests `data` first and can then dereference `name`
        // and `kind`. The kind is range-checked before it is cast to the enum.
        const auto kind = reader.Number(1);
        const auto nameLength = kind ? reader.Number(4) : std::nullopt;
        const auto name = nameLength ? reader.Bytes(*nameLength) : std::nullopt;
        const auto size = name ? reader.Number(8) : std::nullopt;
        const auto data = size ? reader.Bytes(*size) : std::nullopt;
        if (!data || name->empty() || *kind > static_cast<std::uint8_t>(BundleAssetKind::Texture))
        {
            return nullptr;
        }
        auto asset = MakeAsset(static_cast<BundleAssetKind>(*kind), *data);
        if (asset == nullptr)
        {
            return nullptr;
        }
        asset->SetName(std::string(reinterpret_cast<const char*>(name->data()), name->size()));
        assets.push_back(std::move(asset));
    }
    // Bytes left over after the last record mean the count and the content disagree, so the bundle
    // is refused even though its checksum matched.
    if (!reader.AtEnd())
    {
        return nullptr;
    }
    return std::unique_ptr<AssetBundle>(new AssetBundle(std::move(assets)));
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    names.reserve(assets_.size());
    for (const auto& asset : assets_)
    {
        names.push_back(asset->Name());
    }
    return names;
}

// One text asset named "a" with 3 bytes encodes to 33 bytes: 8 magic, 4 count, 1 kind, 4 name
// length, 1 name, 8 size, 3 data and 4 checksum.
std::vector<std::byte> EncodeAssetBundle(std::span<const BundleAsset> assets)
{
    std::vector<std::byte> out;
    for (const char c : AssetBundle::FileMagic)
    {
        out.push_back(static_cast<std::byte>(c));
    }
    Append(out, assets.size(), 4);
    for (const auto& asset : assets)
    {
        if (asset.Name.empty())
        {
            throw ArgumentException("An asset of a bundle needs a name.");
        }
        Append(out, static_cast<std::uint8_t>(asset.Kind), 1);
        Append(out, asset.Name.size(), 4);
        for (const char c : asset.Name)
        {
            out.push_back(static_cast<std::byte>(c));
        }
        Append(out, asset.Bytes.size(), 8);
        out.insert(out.end(), asset.Bytes.begin(), asset.Bytes.end());
    }
    // The checksum is computed before `Append` adds to `out`, so it covers exactly what was
    // written so far. It must stay the last field.
    Append(out, Crc32::Compute(AsUnsigned(out)), kCrcSize);
    return out;
}

void WriteAssetBundle(const std::string& path, std::span<const BundleAsset> assets)
{
    // Encoding finishes before the write starts, so an asset without a name throws with the file
    // untouched.
    WriteFileAtomically(path, EncodeAssetBundle(assets));
}

}  // namespace Vyr::Engine
