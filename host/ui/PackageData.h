#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/Button.h"
#include "host/ui/Element.h"

namespace Vyr::Ui
{

/// A controller as a package describes it.
struct ControllerData
{
    std::string Name;
    std::vector<std::string> Pages;
    int Selected = 0;
};

/// A child of a component as a package describes it. Which members mean something depends on
/// the kind: `Text` is a text's text or a button's caption, `Role` a button's, `Value` and `Max`
/// a progress bar's, `Component` names the package's component a sub-component is made from.
struct ChildData
{
    std::string Name;
    ElementKind Kind = ElementKind::Graph;
    glm::vec2 Position{0.0F, 0.0F};
    glm::vec2 Size{0.0F, 0.0F};
    bool Visible = true;
    int SortingOrder = 0;
    std::string Text;
    ButtonRole Role = ButtonRole::None;
    double Value = 0.0;
    double Max = 100.0;
    std::string Component;
    /// The controller of the enclosing component that gates the child ("" for none), and the
    /// pages that show it.
    std::string GateController;
    std::vector<int> GatePages;
};

/// A component as a package describes it: its size, whether it is a box, its controllers and
/// its children, bottom to top.
struct ComponentData
{
    std::string Name;
    glm::vec2 Size{0.0F, 0.0F};
    bool Box = false;
    std::vector<ControllerData> Controllers;
    std::vector<ChildData> Children;
};

/// The contents of a package's data file: a JSON object
///
///     { "package": "Start",
///       "components": [
///         { "name": "ConfirmBoxStart_MsgBox", "size": [1920, 1080], "box": true,
///           "controllers": [ { "name": "mode", "pages": ["both", "sure"], "selected": 0 } ],
///           "children": [
///             { "name": "title", "kind": "text", "position": [660, 300], "size": [600, 60] },
///             { "name": "content", "kind": "component", "component": "ConfirmBoxStart_Content" },
///             { "name": "cancer", "kind": "button", "role": "cancel",
///               "gate": { "controller": "mode", "pages": [0] } } ] } ] }
///
/// Child kinds: "text", "richtext", "progressbar", "image", "button", "graph", "component".
/// Every child may have "position", "size", "visible", "sortingOrder" and "gate"; a text or rich
/// text "text"; a button "title" and "role" ("confirm", "cancel"); a progress bar "value" and
/// "max"; a sub-component "component". A member the file's author cannot have meant (a typo, one
/// of another kind) is an error, like every broken reference: a package either loads whole or
/// not at all.
class PackageData
{
public:
    /// Parses and checks a data file; throws FormatException naming `source` and the place.
    [[nodiscard]] static PackageData Parse(std::string_view json, std::string_view source);

    /// The component of that name, or null.
    [[nodiscard]] const ComponentData* Find(std::string_view component) const noexcept;

    std::string Name;
    std::vector<ComponentData> Components;
};

}  // namespace Vyr::Ui
