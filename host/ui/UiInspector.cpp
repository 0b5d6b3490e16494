#include "host/ui/UiInspector.h"

#include <algorithm>

#include "core/errors/Exception.h"
#include "host/ui/Button.h"
#include "host/ui/ImageLoader.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/TextField.h"

namespace Vyr::Ui
{

namespace
{

/// Splits "a/b/c" into the component path "a/b" and the last name "c".
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
    {
        return {{}, path};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

std::vector<std::string> UiInspector::Windows() const
{
    std::vector<std::string> names;
    for (const auto& child : toolkit_.Root().Children())
    {
        if (child->IsShown())
        {
            names.push_back(child->Name());
        }
    }
    return names;
}

bool UiInspector::IsOpen(std::string_view window) const
{
    return Count(window) > 0;
}

int UiInspector::Count(std::string_view window) const
{
    const auto windows = Windows();
    return static_cast<int>(std::count(windows.begin(), windows.end(), window));
}

std::shared_ptr<Component> UiInspector::Window(std::string_view window) const
{
    const auto children = toolkit_.Root().Children();
    for (std::size_t i = children.size(); i-- > 0;)
    {
        const std::shared_ptr<Element>& child = children[i];
        if (child->Name() == window && child->IsShown())
        {
            if (auto component = std::dynamic_pointer_cast<Component>(child))
            {
                return component;
            }
        }
    }
    throw InvalidOperationException("no window " + std::string(window) + " is shown");
}

std::shared_ptr<Element> UiInspector::Child(std::string_view window, std::string_view path) const
{
    std::shared_ptr<Component> at = Window(window);
    std::string_view rest = path;
    while (true)
    {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        std::shared_ptr<Element> child = at->Find(name);
        if (child == nullptr)
        {
            throw KeyNotFoundException("window " + std::string(window) + " has no child " +
                                       std::string(path));
        }
        if (slash == std::string_view::npos)
        {
            return child;
        }
        at = std::dynamic_pointer_cast<Component>(child);
        if (at == nullptr)
        {
            throw KeyNotFoundException("window " + std::string(window) + " has no child " +
                                       std::string(path) + ": " + std::string(name) + " is no component");
        }
        rest = rest.substr(slash + 1);
    }
}

template <typename T>
std::shared_ptr<T> UiInspector::ChildAs(std::string_view window, std::string_view path) const
{
    auto typed = std::dynamic_pointer_cast<T>(Child(window, path));
    if (typed == nullptr)
    {
        throw InvalidOperationException("child " + std::string(path) + " of window " + std::string(window) +
                                        " is not a " + std::string(T::Description));
    }
    return typed;
}

std::string UiInspector::Text(std::string_view window, std::string_view path) const
{
    const std::shared_ptr<Element> child = Child(window, path);
    if (const auto* button = dynamic_cast<const Button*>(child.get()))
    {
        return button->Title();
    }
    return ChildAs<TextField>(window, path)->Text();
}

int UiInspector::Page(std::string_view window, std::string_view controller) const
{
    const auto [owner, name] = SplitLast(controller);
    const std::shared_ptr<Component> component =
        owner.empty() ? Window(window) : ChildAs<Component>(window, owner);
    return component->GetController(name)->SelectedIndex();
}

double UiInspector::Bar(std::string_view window, std::string_view path) const
{
    return ChildAs<ProgressBar>(window, path)->Value();
}

bool UiInspector::IsShown(std::string_view window, std::string_view path) const
{
    return Child(window, path)->IsShown();
}

std::shared_ptr<const Engine::Texture2D> UiInspector::Image(std::string_view window,
                                                            std::string_view path) const
{
    return ChildAs<ImageLoader>(window, path)->Texture();
}

void UiInspector::Click(std::string_view window, std::string_view path) const
{
    if (!ChildAs<Button>(window, path)->Click())
    {
        throw InvalidOperationException("button " + std::string(path) + " of window " + std::string(window) +
                                        " is not shown and cannot be clicked");
    }
}

}  // namespace Vyr::Ui
