#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ui/Element.h"

namespace Vyr::Ui
{

/// What pressing a button means to a box, for whoever answers boxes on the player's behalf:
/// confirm goes on (sure, retry), cancel backs out (cancel, quit).
enum class ButtonRole : std::uint8_t
{
    None,
    Confirm,
    Cancel,
};

/// A button with a caption and the listeners its click runs.
class Button : public Element
{
public:
    static constexpr std::string_view Description = "button";

    using ClickListener = std::function<void()>;

    explicit Button(std::string name, ButtonRole role = ButtonRole::None)
        : Element(ElementKind::Button, std::move(name)), role_(role)
    {
    }

    [[nodiscard]] const std::string& Title() const noexcept { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    [[nodiscard]] ButtonRole Role() const noexcept { return role_; }

    /// Adds a listener after those already there.
    void AddClickListener(ClickListener listener);
    /// Replaces every listener with this one.
    void SetClickListener(ClickListener listener);
    void ClearClickListeners() noexcept { listeners_.clear(); }
    [[nodiscard]] std::size_t ClickListenerCount() const noexcept { return listeners_.size(); }

    /// A click: when the button is shown, runs the listeners it had when the click began, in
    /// order, and returns true; otherwise does nothing and returns false. A listener may close
    /// the window the button is on, dispose the button or change its listeners: the rest still
    /// run, and the button lives until the click ends. A listener's exception goes to the
    /// engine console and the next listener runs.
    bool Click();

protected:
    void OnDispose() override { listeners_.clear(); }

private:
    std::string title_;
    ButtonRole role_;
    std::vector<ClickListener> listeners_;
};

}  // namespace Vyr::Ui
