#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/engine/Texture2D.h"

namespace Vyr::Assets
{

/// The kinds of asset a bundle holds. The number is what a bundle file stores.
enum class AssetKind : std::uint8_t
{
    /// Raw bytes, read as bytes or as UTF-8 text (assemblies, configuration, any file).
    TextAsset = 1,
    /// A PNG image.
    Texture2D = 2,
};

[[nodiscard]] constexpr std::string_view ToString(AssetKind kind) noexcept
{
    return kind == AssetKind::Texture2D ? "Texture2D" : "TextAsset";
}

/// An asset loaded from a bundle. Loads hand out shared pointers, so an asset stays readable
/// after its handle is released.
class AssetObject
{
public:
    explicit AssetObject(std::string name) : name_(std::move(name)) {}
    AssetObject(const AssetObject&) = delete;
    AssetObject& operator=(const AssetObject&) = delete;
    AssetObject(AssetObject&&) = delete;
    AssetObject& operator=(AssetObject&&) = delete;
    virtual ~AssetObject() = default;

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] virtual AssetKind Kind() const noexcept = 0;

private:
    std::string name_;
};

/// Bytes of a file, readable as text.
class TextAsset final : public AssetObject
{
public:
    static constexpr AssetKind StaticKind = AssetKind::TextAsset;

    TextAsset(std::string name, std::vector<std::byte> bytes)
        : AssetObject(std::move(name)), bytes_(std::move(bytes))
    {
    }

    [[nodiscard]] AssetKind Kind() const noexcept override { return StaticKind; }
    [[nodiscard]] std::span<const std::byte> bytes() const noexcept { return bytes_; }
    [[nodiscard]] std::string text() const
    {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

private:
    std::vector<std::byte> bytes_;
};

/// An image.
class TextureAsset final : public AssetObject
{
public:
    static constexpr AssetKind StaticKind = AssetKind::Texture2D;

    TextureAsset(std::string name, Engine::Texture2D texture)
        : AssetObject(std::move(name)), texture_(std::move(texture))
    {
    }

    [[nodiscard]] AssetKind Kind() const noexcept override { return StaticKind; }
    [[nodiscard]] const Engine::Texture2D& Texture() const noexcept { return texture_; }

private:
    Engine::Texture2D texture_;
};

}  // namespace Vyr::Assets
