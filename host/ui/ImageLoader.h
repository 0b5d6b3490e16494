#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/engine/Texture2D.h"
#include "host/ui/Element.h"

namespace Vyr::Ui
{

/// A place that shows an image: the texture it was given, or nothing.
class ImageLoader : public Element
{
public:
    static constexpr std::string_view Description = "image loader";

    explicit ImageLoader(std::string name) : Element(ElementKind::Image, std::move(name)) {}

    /// The texture shown, or null.
    [[nodiscard]] const std::shared_ptr<const Engine::Texture2D>& Texture() const noexcept
    {
        return texture_;
    }
    /// Shows `texture`; null shows nothing.
    void SetTexture(std::shared_ptr<const Engine::Texture2D> texture) noexcept
    {
        texture_ = std::move(texture);
    }

protected:
    void OnDispose() override { texture_.reset(); }

private:
    std::shared_ptr<const Engine::Texture2D> texture_;
};

}  // namespace Vyr::Ui
