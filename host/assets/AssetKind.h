#pragma once

#include <cstdint>
#include <string_view>

#include "host/engine/EngineObject.h"
#include "host/engine/TextAsset.h"
#include "host/engine/Texture2D.h"

namespace Vyr::Assets
{

/// The kinds of asset a package lists; the number is what a manifest stores.
enum class AssetKind : std::uint8_t
{
    /// Raw bytes, read as bytes or as UTF-8 text (`Engine::TextAsset`).
    TextAsset = 1,
    /// A PNG image (`Engine::Texture2D`).
    Texture2D = 2,
};

[[nodiscard]] constexpr std::string_view ToString(AssetKind kind) noexcept
{
    return kind == AssetKind::Texture2D ? "Texture2D" : "TextAsset";
}

/// The kind an engine type is loaded as.
template <typename T>
struct AssetKindOf;
template <>
struct AssetKindOf<Engine::TextAsset>
{
    static constexpr AssetKind Value = AssetKind::TextAsset;
};
template <>
struct AssetKindOf<Engine::Texture2D>
{
    static constexpr AssetKind Value = AssetKind::Texture2D;
};

[[nodiscard]] inline bool IsKind(const Engine::EngineObject& asset, AssetKind kind) noexcept
{
    return kind == AssetKind::Texture2D ? dynamic_cast<const Engine::Texture2D*>(&asset) != nullptr
                                        : dynamic_cast<const Engine::TextAsset*>(&asset) != nullptr;
}

}  // namespace Vyr::Assets
