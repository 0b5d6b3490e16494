#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "host/ui/Element.h"

namespace Vyr::Ui
{

/// One text on screen, such as a title or a status line.
class TextField : public Element
{
public:
    static constexpr std::string_view Description = "text field";

    explicit TextField(std::string name) : TextField(ElementKind::Text, std::move(name)) {}

    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

protected:
    TextField(ElementKind kind, std::string name) : Element(kind, std::move(name)) {}

private:
    std::string text_;
};

}  // namespace Vyr::Ui
