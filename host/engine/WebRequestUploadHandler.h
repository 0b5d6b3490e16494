#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Vyr::Engine
{

/// The body a request sends, with its content type.
class UploadHandlerRaw
{
public:
    explicit UploadHandlerRaw(std::vector<std::byte> data, std::string contentType = {})
        : data_(std::move(data)), contentType_(std::move(contentType))
    {
    }

    [[nodiscard]] std::span<const std::byte> Data() const noexcept { return data_; }
    [[nodiscard]] const std::string& ContentType() const noexcept { return contentType_; }
    void SetContentType(std::string contentType) { contentType_ = std::move(contentType); }

private:
    std::vector<std::byte> data_;
    std::string contentType_;
};

}  // namespace Vyr::Engine
