#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "host/ui/TextField.h"

namespace Vyr::Ui
{

/// A text field whose text may carry markup (colours, line breaks) for longer messages. The
/// headless toolkit keeps the text as given; a renderer shows it as it stands.
class RichTextField : public TextField
{
public:
    static constexpr std::string_view Description = "rich text field";

    explicit RichTextField(std::string name) : TextField(ElementKind::RichText, std::move(name)) {}
};

}  // namespace Vyr::Ui
