#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr::Ui
{

class Component;
class Controller;

/// What an element is; a package's data file names it in each child's "kind".
enum class ElementKind : std::uint8_t
{
    Text,
    RichText,
    ProgressBar,
    Image,
    Button,
    Graph,
    Component,
};

/// The kind's name as a data file spells it ("text", "button", ...).
[[nodiscard]] std::string_view KindName(ElementKind kind) noexcept;

/// Which pages of a controller of the enclosing component show an element: the element is hidden
/// while any other page is selected.
struct PageGate
{
    std::shared_ptr<const Controller> controller;
    std::vector<int> pages;
};

/// Something that can be placed on the UI stage: a name, a kind, a place and size, a visibility,
/// a parent. Elements are shared: a window keeps the children it binds, and a button being
/// clicked keeps itself, so nothing a handler holds goes away under it. `Dispose` ends an element
/// for good (it leaves its parent, and a component disposes its children); what still holds it
/// keeps valid, inert memory. Main thread only.
class Element : public std::enable_shared_from_this<Element>
{
public:
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    Element(Element&&) = delete;
    Element& operator=(Element&&) = delete;
    virtual ~Element();

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] ElementKind Kind() const noexcept { return kind_; }
    /// Unique within the process; tells a window apart from a later one of the same name.
    [[nodiscard]] std::uint64_t Id() const noexcept { return id_; }

    /// The element's own visibility flag.
    [[nodiscard]] bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible) noexcept { visible_ = visible; }
    /// Whether the element is on screen: visible, allowed by its page gate, and inside a shown
    /// parent all the way up to the UI root.
    [[nodiscard]] bool IsShown() const noexcept;
    void SetPageGate(PageGate gate) { gate_ = std::move(gate); }

    [[nodiscard]] glm::vec2 Position() const noexcept { return position_; }
    [[nodiscard]] glm::vec2 Size() const noexcept { return size_; }
    void SetPosition(glm::vec2 position) noexcept { position_ = position; }
    void SetSize(glm::vec2 size) noexcept { size_ = size; }
    /// Covers the whole UI root of the running toolkit: placed at its origin with its size.
    void SizeToScreen();

    /// Elements with a higher order are drawn above their siblings; equal orders keep the order
    /// they were added in.
    [[nodiscard]] int SortingOrder() const noexcept { return sortingOrder_; }
    void SetSortingOrder(int order);

    /// The component the element is a child of, or null.
    [[nodiscard]] Component* Parent() const noexcept { return parent_; }
    void RemoveFromParent();

    /// Ends the element: it leaves its parent and is released by all that own it. Repeating it
    /// does nothing.
    void Dispose();
    [[nodiscard]] bool IsDisposed() const noexcept { return disposed_; }

protected:
    Element(ElementKind kind, std::string name);
    /// What a kind releases when the element is disposed.
    virtual void OnDispose() {}

private:
    friend class Component;
    friend class Toolkit;

    ElementKind kind_;
    std::string name_;
    std::uint64_t id_;
    bool visible_ = true;
    PageGate gate_;
    glm::vec2 position_{0.0F, 0.0F};
    glm::vec2 size_{0.0F, 0.0F};
    int sortingOrder_ = 0;
    Component* parent_ = nullptr;
    bool disposed_ = false;
    /// Set on the UI root, the one element that is shown without a parent.
    bool isStageRoot_ = false;
};

}  // namespace Vyr::Ui
