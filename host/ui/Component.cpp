/*
 * Keeps a component's children in one list, sorted by sorting order, and each child's parent
 * pointer in step with it. The list owns the children while the pointer back is raw, so Place and
 * RemoveChild change both together. AddChild checks first, then detaches the child from its
 * earlier parent and places it; Element::SetSortingOrder uses the same two steps to move a child
 * within the list. Controllers sit in a second list, looked up by name.
 */
#include "host/ui/Component.h"

#include <algorithm>
#include <utility>

#include "core/errors/Exception.h"

namespace Vyr::Ui
{

Component::Component(std::string name) : Element(ElementKind::Component, std::move(name)) {}

std::shared_ptr<Component> Component::Create(std::string name)
{
    return std::make_shared<Component>(std::move(name));
}

Component::~Component()
{
    // Children can outlive the component through other shared pointers, so their raw parent
    // pointer is cleared before it would dangle.
    for (const auto& child : children_)
    {
        child->parent_ = nullptr;
    }
}

void Component::AddChild(const std::shared_ptr<Element>& child)
{
    if (child == nullptr)
    {
        throw ArgumentNullException("child");
    }
    if (IsDisposed() || child->IsDisposed())
    {
        throw ObjectDisposedException("cannot add UI element " + child->Name() + " to " + Name() +
                                      ": one of them is disposed");
    }
    // Walks from this component up to the topmost parent. A cycle would make the upward walk in
    // IsShown endless and let the components keep each other alive. As the checks come before the
    // detaching, a refused child stays where it was.
    for (const Element* up = this; up != nullptr; up = up->Parent())
    {
        if (up == child.get())
        {
            throw ArgumentException("cannot add UI element " + child->Name() + " inside itself");
        }
    }
    // Keep the child alive while it moves: its earlier parent may hold the only reference.
    const std::shared_ptr<Element> moving = child;  // NOLINT(performance-unnecessary-copy-initialization)
    moving->RemoveFromParent();
    Place(moving);
}

void Component::Place(const std::shared_ptr<Element>& child)
{
    // Looks for the first sibling with a strictly higher order: among orders 0, 5, 5, 10 a new 5
    // goes in just before the 10, after its equals.
    const auto above =
        std::find_if(children_.begin(), children_.end(),
                     [&](const auto& sibling) { return sibling->SortingOrder() > child->SortingOrder(); });
    children_.insert(above, child);
    child->parent_ = this;
}

void Component::RemoveChild(const Element& child)
{
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [&](const auto& entry) { return entry.get() == &child; });
    if (found == children_.end())
    {
        return;
    }
    // Holds the element past the erase, so its parent pointer can still be cleared when the list
    // had the last reference.
    const std::shared_ptr<Element> removed = std::move(*found);
    children_.erase(found);
    removed->parent_ = nullptr;
}

bool Component::Contains(const Element& child) const noexcept
{
    return child.Parent() == this;
}

std::shared_ptr<Element> Component::Find(std::string_view name) const
{
    // Looks at direct children only; of several with the same name, the lowest in the drawing
    // order is returned.
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [&](const auto& child) { return child->Name() == name; });
    return found == children_.end() ? nullptr : *found;
}

void Component::AddController(std::shared_ptr<Controller> controller)
{
    if (controller == nullptr)
    {
        throw ArgumentNullException("controller");
    }
    // FindController returns the first match, so a second controller of the same name could not be
    // reached by name.
    if (FindController(controller->Name()) != nullptr)
    {
        throw ArgumentException("UI component " + Name() + " already has a controller " + controller->Name());
    }
    controllers_.push_back(std::move(controller));
}

std::shared_ptr<Controller> Component::FindController(std::string_view name) const
{
    const auto found = std::find_if(controllers_.begin(), controllers_.end(),
                                    [&](const auto& controller) { return controller->Name() == name; });
    return found == controllers_.end() ? nullptr : *found;
}

std::shared_ptr<Controller> Component::GetController(std::string_view name) const
{
    std::shared_ptr<Controller> controller = FindController(name);
    if (controller == nullptr)
    {
        throw KeyNotFoundException("UI component " + Name() + " has no controller " + std::string(name));
    }
    return controller;
}

void Component::OnDispose()
{
    // Disposing a child takes it out of the list, so walk a copy.
    const std::vector<std::shared_ptr<Element>> children = children_;
    for (const auto& child : children)
    {
        child->Dispose();
    }
}

void Component::ThrowMissing(std::string_view name) const
{
    throw KeyNotFoundException("UI component " + Name() + " has no child " + std::string(name));
}

void Component::ThrowWrongKind(const Element& child, std::string_view wanted) const
{
    throw InvalidOperationException("UI child " + child.Name() + " of " + Name() + " is a " +
                                    std::string(KindName(child.Kind())) + ", not a " + std::string(wanted));
}

}  // namespace Vyr::Ui
