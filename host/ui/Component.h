#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/Controller.h"
#include "host/ui/Element.h"

namespace Vyr::Ui
{

/// An element that holds other elements (its children, found by name) and controllers. Windows
/// are components created from a package (`Toolkit::CreateObject`) and added to the UI root.
class Component : public Element
{
public:
    static constexpr std::string_view Description = "component";

    /// An empty component; make it with `std::make_shared` (or `Create`).
    explicit Component(std::string name);
    [[nodiscard]] static std::shared_ptr<Component> Create(std::string name);
    ~Component() override;

    /// Adds `child` above the children of the same or a lower sorting order, taking it from its
    /// earlier parent. Throws ObjectDisposedException for a disposed child or component, and
    /// ArgumentException for the component itself or one of its parents.
    void AddChild(const std::shared_ptr<Element>& child);
    /// Takes `child` out of this component; one that is not a child is left alone.
    void RemoveChild(const Element& child);
    [[nodiscard]] bool Contains(const Element& child) const noexcept;
    /// The children, bottom to top.
    [[nodiscard]] std::span<const std::shared_ptr<Element>> Children() const noexcept { return children_; }

    /// The first child of that name, or null.
    [[nodiscard]] std::shared_ptr<Element> Find(std::string_view name) const;
    /// The child of that name as a T: throws KeyNotFoundException when there is none and
    /// InvalidOperationException when it is of another kind.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Get(std::string_view name) const
    {
        std::shared_ptr<Element> child = Find(name);
        if (child == nullptr)
        {
            ThrowMissing(name);
        }
        auto typed = std::dynamic_pointer_cast<T>(child);
        if (typed == nullptr)
        {
            ThrowWrongKind(*child, T::Description);
        }
        return typed;
    }

    void AddController(std::shared_ptr<Controller> controller);
    /// The controller of that name, or null.
    [[nodiscard]] std::shared_ptr<Controller> FindController(std::string_view name) const;
    /// The controller of that name; throws KeyNotFoundException when there is none.
    [[nodiscard]] std::shared_ptr<Controller> GetController(std::string_view name) const;
    [[nodiscard]] std::span<const std::shared_ptr<Controller>> Controllers() const noexcept
    {
        return controllers_;
    }

    /// A box asks the player to choose one of its buttons (a message box); drivers of the
    /// terminal answer boxes for a player who cannot.
    [[nodiscard]] bool IsBox() const noexcept { return isBox_; }
    void SetBox(bool isBox) noexcept { isBox_ = isBox; }

protected:
    void OnDispose() override;

private:
    friend class Element;
    void Place(const std::shared_ptr<Element>& child);
    [[noreturn]] void ThrowMissing(std::string_view name) const;
    [[noreturn]] void ThrowWrongKind(const Element& child, std::string_view wanted) const;

    std::vector<std::shared_ptr<Element>> children_;
    std::vector<std::shared_ptr<Controller>> controllers_;
    bool isBox_ = false;
};

}  // namespace Vyr::Ui
