/*
 * Builds live elements from a package's description. Create finds the description by name, Build
 * makes the component with its controllers and children, and BuildChild makes one child according
 * to its kind. For a sub-component BuildChild calls Build again, so one Create yields a whole tree
 * of new objects.
 */
#include "host/ui/Package.h"

#include <algorithm>
#include <utility>

#include "core/errors/Exception.h"
#include "host/ui/Button.h"
#include "host/ui/Graph.h"
#include "host/ui/ImageLoader.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/RichTextField.h"
#include "host/ui/TextField.h"

namespace Vyr::Ui
{

namespace
{

template <typename Field>
std::shared_ptr<Field> WithText(const ChildData& data)
{
    auto field = std::make_shared<Field>(data.Name);
    field->SetText(data.Text);
    return field;
}

}  // namespace

Package::Package(std::string path, PackageData data) : path_(std::move(path)), data_(std::move(data)) {}

std::shared_ptr<Component> Package::Create(std::string_view component) const
{
    const ComponentData* data = data_.Find(component);
    if (data == nullptr)
    {
        throw KeyNotFoundException("UI package " + Name() + " has no component " + std::string(component));
    }
    return Build(*data, data->Name);
}

std::shared_ptr<Component> Package::Build(const ComponentData& data, std::string name) const
{
    auto component = Component::Create(std::move(name));
    component->SetSize(data.Size);
    component->SetBox(data.Box);
    // Controllers go in before the children, because a child's gate looks its controller up in
    // this component by name.
    for (const auto& controller : data.Controllers)
    {
        auto made = std::make_shared<Controller>(controller.Name, controller.Pages);
        made->SetSelectedIndex(controller.Selected);
        component->AddController(std::move(made));
    }
    for (const auto& childData : data.Children)
    {
        std::shared_ptr<Element> child = BuildChild(childData);
        child->SetPosition(childData.Position);
        child->SetVisible(childData.Visible);
        child->SetSortingOrder(childData.SortingOrder);
        if (!childData.GateController.empty())
        {
            child->SetPageGate({component->GetController(childData.GateController), childData.GatePages});
        }
        // Children are added in the order of the description, which runs from bottom to top.
        component->AddChild(child);
    }
    return component;
}

std::shared_ptr<Element> Package::BuildChild(const ChildData& data) const
{
    std::shared_ptr<Element> child;
    // A new kind needs a case here; without one `child` would still be null when the size and
    // position are set on it.
    switch (data.Kind)
    {
        case ElementKind::Text:
            child = WithText<TextField>(data);
            break;
        case ElementKind::RichText:
            child = WithText<RichTextField>(data);
            break;
        case ElementKind::ProgressBar:
        {
            auto bar = std::make_shared<ProgressBar>(data.Name);
            bar->SetMax(data.Max);
            bar->SetValue(data.Value);
            child = std::move(bar);
            break;
        }
        case ElementKind::Image:
            child = std::make_shared<ImageLoader>(data.Name);
            break;
        case ElementKind::Button:
        {
            auto button = std::make_shared<Button>(data.Name, data.Role);
            button->SetTitle(data.Text);
            child = std::move(button);
            break;
        }
        case ElementKind::Graph:
            child = std::make_shared<Graph>(data.Name);
            break;
        case ElementKind::Component:
        {
            // Checked when the package was read: the component exists and does not contain itself.
            const ComponentData* made = data_.Find(data.Component);
            // The sub-component takes the child's name, not the name of the component it is made
            // from, so two children made from one component can be told apart.
            auto component = Build(*made, data.Name);
            child = std::move(component);
            break;
        }
    }
    // A child's own size wins; a sub-component without one keeps its component's.
    if (data.Size != glm::vec2(0.0F, 0.0F) || data.Kind != ElementKind::Component)
    {
        // For a sub-component, an explicit size of [0, 0] counts as no size, since the description
        // holds zeros in both cases. Other kinds get their size set even when it is zero.
        child->SetSize(data.Size);
    }
    return child;
}

}  // namespace Vyr::Ui
