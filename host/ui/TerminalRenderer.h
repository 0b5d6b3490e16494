#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/ui/IRenderer.h"
#include "host/ui/TerminalOutput.h"

namespace Vyr::Ui
{

class Element;

/// Renders the stage for the player as lines of text, writing only what changed since the last
/// frame: "[Window] opened" and "[Window] closed" as windows come and go, "[Window] path: text"
/// for each shown text that changed ("content/lb_desc" for a text inside a sub-component), the
/// buttons of a box, and the progress bars: on a terminal as one bar redrawn in place, elsewhere
/// as a line each time a bar passes another tenth (and at 100%).
class TerminalRenderer : public IRenderer
{
public:
    /// `output` must outlive the renderer.
    explicit TerminalRenderer(TerminalOutput& output) : output_(output) {}

    void Render(const Component& root) override;

private:
    /// What was last written about one window.
    struct Drawn
    {
        std::uint64_t id = 0;
        std::string name;
        std::map<std::string, std::string> texts;
        std::map<std::string, int> bars;
        std::string buttons;
        bool seen = false;
    };

    void Walk(const Component& component, const std::string& prefix, Drawn& drawn, std::string& buttons);
    void DrawText(Drawn& drawn, const std::string& path, const std::string& text);
    void DrawBar(Drawn& drawn, const std::string& path, int percent);
    void DropBar(Drawn& drawn, const std::string& path);
    [[nodiscard]] static std::string BarKey(const Drawn& drawn, const std::string& path);

    TerminalOutput& output_;
    std::vector<Drawn> windows_;
    /// The bar on the terminal's bottom line ("" for none).
    std::string barOnScreen_;
};

}  // namespace Vyr::Ui
