#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "host/ui/Element.h"

namespace Vyr::Ui
{

/// A plain shape (a backdrop, a frame) that shows no content of its own.
class Graph : public Element
{
public:
    static constexpr std::string_view Description = "graph";

    explicit Graph(std::string name) : Element(ElementKind::Graph, std::move(name)) {}
};

}  // namespace Vyr::Ui
