#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/engine/Rect.h"
#include "host/engine/ScriptComponent.h"

namespace Vyr::Engine
{

/// The in-app web view: a component that shows a web page over the game. Its settings take
/// effect when its object becomes active: it then loads `Url` and, with `ShowOnStart`, shows
/// itself. The headless engine renders no page: it keeps what the view was told (the pages
/// loaded, whether it shows, its frame and toolbar), for the player's terminal and for tests.
class WebView final : public ScriptComponent
{
public:
    enum class ToolbarPosition : std::uint8_t
    {
        Top,
        Bottom,
    };

    /// The address loaded when the view starts.
    std::string Url;
    bool ShowOnStart = false;
    bool EmbeddedToolbar = false;
    ToolbarPosition Toolbar = ToolbarPosition::Top;

    void Load(std::string url);
    void Show() noexcept { showing = true; }
    void Hide() noexcept { showing = false; }
    /// Hides the view and destroys its object at the end of the frame.
    void Close();
    /// Where the view lies on the screen, in screen points.
    void SetFrame(Rect rect) noexcept { frame = rect; }

    [[nodiscard]] bool IsShowing() const noexcept { return showing; }
    [[nodiscard]] const Rect& Frame() const noexcept { return frame; }
    /// Every address loaded, in order; the last one is on screen.
    [[nodiscard]] const std::vector<std::string>& LoadedUrls() const noexcept { return loaded; }

protected:
    void Start() override;

private:
    bool showing = false;
    Rect frame;
    std::vector<std::string> loaded;
};

}  // namespace Vyr::Engine
