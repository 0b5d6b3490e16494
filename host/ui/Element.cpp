/*
 * Holds the state common to the element kinds and works out whether an element is shown from its
 * own flags, its page gate and then its parents. The parent link is changed through Component,
 * which keeps its child list in step. Disposal marks the element, detaches it and then lets its
 * kind release what it holds.
 */
#include "host/ui/Element.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "host/ui/Component.h"
#include "host/ui/Controller.h"
#include "host/ui/Toolkit.h"

namespace Vyr::Ui
{

namespace
{

std::uint64_t NextElementId() noexcept
{
    static std::atomic<std::uint64_t> last{0};
    // Relaxed order is enough because only uniqueness matters. fetch_add returns the old value, so
    // the first id is 1.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

std::string_view KindName(ElementKind kind) noexcept
{
    switch (kind)
    {
        case ElementKind::Text:
            return "text";
        case ElementKind::RichText:
            return "richtext";
        case ElementKind::ProgressBar:
            return "progressbar";
        case ElementKind::Image:
            return "image";
        case ElementKind::Button:
            return "button";
        case ElementKind::Graph:
            return "graph";
        case ElementKind::Component:
            return "component";
    }
    return "unknown";
}

Element::Element(ElementKind kind, std::string name)
    : kind_(kind), name_(std::move(name)), id_(NextElementId())
{
}

Element::~Element() = default;

bool Element::IsShown() const noexcept
{
    if (disposed_ || !visible_)
    {
        return false;
    }
    // A gate without a controller hides nothing; one with a controller but no pages hides the
    // element whichever page is selected.
    if (gate_.controller != nullptr && std::find(gate_.pages.begin(), gate_.pages.end(),
                                                 gate_.controller->SelectedIndex()) == gate_.pages.end())
    {
        return false;
    }
    if (isStageRoot_)
    {
        return true;
    }
    return parent_ != nullptr && parent_->IsShown();
}

void Element::SizeToScreen()
{
    position_ = {0.0F, 0.0F};
    size_ = Toolkit::Current().Stage().RootSize();
}

void Element::SetSortingOrder(int order)
{
    // Placing it again would move the element above siblings of equal order, so an unchanged order
    // leaves it in place.
    if (order == sortingOrder_)
    {
        return;
    }
    sortingOrder_ = order;
    if (parent_ != nullptr)
    {
        // Re-placing keeps the children sorted; the parent holds this element, so it lives on.
        Component& parent = *parent_;
        const std::shared_ptr<Element> self = shared_from_this();
        parent.RemoveChild(*this);
        parent.Place(self);
    }
}

void Element::RemoveFromParent()
{
    if (parent_ != nullptr)
    {
        parent_->RemoveChild(*this);
    }
}

void Element::Dispose()
{
    if (disposed_)
    {
        return;
    }
    // Set first, so a Dispose called again from OnDispose returns at once.
    disposed_ = true;
    // Whoever disposes may hold the element only through its parent.
    const std::shared_ptr<Element> keep = weak_from_this().lock();
    RemoveFromParent();
    OnDispose();
}

}  // namespace Vyr::Ui
