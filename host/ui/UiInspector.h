#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Texture2D.h"
#include "host/ui/Component.h"
#include "host/ui/Toolkit.h"

namespace Vyr::Ui
{

/// What a test sees of the stage and how it clicks, by names: a window is named by its component
/// name ("ConfirmBoxStart_MsgBox"), a child by its path from the window ("sure",
/// "content/lb_desc"). Reads answer what is on the stage now; when several shown windows share a
/// name, the topmost is meant. A window or child that is not there is an error, not an empty
/// answer, so a test cannot pass by reading the wrong thing.
class UiInspector
{
public:
    explicit UiInspector(Toolkit& toolkit) : toolkit_(toolkit) {}

    /// The names of the shown windows on the UI root, bottom to top.
    [[nodiscard]] std::vector<std::string> Windows() const;
    [[nodiscard]] bool IsOpen(std::string_view window) const;
    /// How many shown windows of that name are on the UI root.
    [[nodiscard]] int Count(std::string_view window) const;

    /// The text of a text field, or the caption of a button.
    [[nodiscard]] std::string Text(std::string_view window, std::string_view path) const;
    /// The selected page of a controller of the window (`controller` may be "content/mode" for a
    /// sub-component's).
    [[nodiscard]] int Page(std::string_view window, std::string_view controller) const;
    /// A progress bar's value as set.
    [[nodiscard]] double Bar(std::string_view window, std::string_view path) const;
    /// Whether a child is on screen (visible, its page selected, inside shown parents).
    [[nodiscard]] bool IsShown(std::string_view window, std::string_view path) const;
    /// The texture an image loader shows, or null.
    [[nodiscard]] std::shared_ptr<const Engine::Texture2D> Image(std::string_view window,
                                                                 std::string_view path) const;

    /// Clicks a button as the player would; throws InvalidOperationException when it is not
    /// shown (hidden, on an unselected page, or its window is closed).
    void Click(std::string_view window, std::string_view path) const;

    /// The window itself; throws InvalidOperationException when none of that name is shown.
    [[nodiscard]] std::shared_ptr<Component> Window(std::string_view window) const;
    /// A child by path; throws KeyNotFoundException when there is none.
    [[nodiscard]] std::shared_ptr<Element> Child(std::string_view window, std::string_view path) const;

private:
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> ChildAs(std::string_view window, std::string_view path) const;

    Toolkit& toolkit_;
};

}  // namespace Vyr::Ui
