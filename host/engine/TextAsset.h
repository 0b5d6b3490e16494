#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/EngineObject.h"

namespace Vyr::Engine
{

/// A text or binary file the engine loaded as an asset: its bytes, and the same bytes as text.
class TextAsset : public EngineObject
{
public:
    TextAsset() = default;
    explicit TextAsset(std::vector<std::byte> bytes) : bytes_(std::move(bytes)) {}

    [[nodiscard]] std::span<const std::byte> Bytes() const noexcept { return bytes_; }
    /// The bytes as UTF-8 text, unchanged.
    [[nodiscard]] std::string Text() const
    {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

private:
    std::vector<std::byte> bytes_;
};

}  // namespace Vyr::Engine
