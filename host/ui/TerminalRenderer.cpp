#include "host/ui/TerminalRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/ui/BoxPrompt.h"
#include "host/ui/Button.h"
#include "host/ui/Component.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/TextField.h"

namespace Vyr::Ui
{

namespace
{

constexpr int kBarWidth = 20;

std::string Header(const std::string& window)
{
    return "[" + window + "]";
}

std::string BarText(const std::string& window, const std::string& path, int percent)
{
    const int filled = percent * kBarWidth / 100;
    std::string text = Header(window) + " " + path + " [";
    text.append(static_cast<std::size_t>(filled), '#');
    text.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    text += "] " + std::to_string(percent) + "%";
    return text;
}

}  // namespace

std::string TerminalRenderer::BarKey(const Drawn& drawn, const std::string& path)
{
    return std::to_string(drawn.id) + "/" + path;
}

void TerminalRenderer::Render(const Component& root)
{
    for (auto& drawn : windows_)
    {
        drawn.seen = false;
    }
    for (const auto& child : root.Children())
    {
        const auto* window = dynamic_cast<const Component*>(child.get());
        if (window == nullptr || !window->IsShown())
        {
            continue;
        }
        auto drawn = std::find_if(windows_.begin(), windows_.end(),
                                  [&](const Drawn& entry) { return entry.id == window->Id(); });
        if (drawn == windows_.end())
        {
            output_.Line(Header(window->Name()) + " opened");
            Drawn added;
            added.id = window->Id();
            added.name = window->Name();
            drawn = windows_.insert(windows_.end(), std::move(added));
        }
        drawn->seen = true;
        std::string buttons;
        Walk(*window, "", *drawn, buttons);
        if (window->IsBox() && buttons != drawn->buttons && !buttons.empty())
        {
            output_.Line(Header(window->Name()) + " buttons:" + buttons);
        }
        drawn->buttons = std::move(buttons);
    }
    for (auto drawn = windows_.begin(); drawn != windows_.end();)
    {
        if (drawn->seen)
        {
            ++drawn;
            continue;
        }
        for (const auto& [path, percent] : drawn->bars)
        {
            if (BarKey(*drawn, path) == barOnScreen_)
            {
                output_.EndBar();
                barOnScreen_.clear();
            }
        }
        output_.Line(Header(drawn->name) + " closed");
        drawn = windows_.erase(drawn);
    }
}

void TerminalRenderer::Walk(const Component& component, const std::string& prefix, Drawn& drawn,
                            std::string& buttons)
{
    for (const auto& child : component.Children())
    {
        const std::string path = prefix + child->Name();
        const bool shown = child->IsShown();
        if (const auto* text = dynamic_cast<const TextField*>(child.get()))
        {
            if (shown && !text->Text().empty())
            {
                DrawText(drawn, path, text->Text());
            }
            else
            {
                drawn.texts.erase(path);
            }
        }
        else if (const auto* bar = dynamic_cast<const ProgressBar*>(child.get()))
        {
            if (shown)
            {
                DrawBar(drawn, path, static_cast<int>(std::floor(bar->Percent())));
            }
            else
            {
                DropBar(drawn, path);
            }
        }
        else if (const auto* button = dynamic_cast<const Button*>(child.get()))
        {
            if (shown)
            {
                buttons += " [" + BoxPrompt::Label(*button) + "]";
            }
        }
        else if (const auto* inner = dynamic_cast<const Component*>(child.get()))
        {
            Walk(*inner, path + "/", drawn, buttons);
        }
    }
}

void TerminalRenderer::DrawText(Drawn& drawn, const std::string& path, const std::string& text)
{
    auto [entry, added] = drawn.texts.try_emplace(path, text);
    if (!added && entry->second == text)
    {
        return;
    }
    entry->second = text;
    output_.Line(Header(drawn.name) + " " + path + ": " + text);
}

void TerminalRenderer::DrawBar(Drawn& drawn, const std::string& path, int percent)
{
    const auto last = drawn.bars.find(path);
    const bool first = last == drawn.bars.end();
    if (!first && last->second == percent)
    {
        return;
    }
    if (output_.IsTerminal())
    {
        output_.Bar(BarText(drawn.name, path, percent));
        barOnScreen_ = BarKey(drawn, path);
        drawn.bars[path] = percent;
        return;
    }
    // Off a terminal a line per tenth (and the end) says as much without flooding a log.
    if (first || percent / 10 != last->second / 10 || (percent == 100 && last->second != 100))
    {
        output_.Bar(BarText(drawn.name, path, percent));
        drawn.bars[path] = percent;
    }
}

void TerminalRenderer::DropBar(Drawn& drawn, const std::string& path)
{
    if (drawn.bars.erase(path) > 0 && BarKey(drawn, path) == barOnScreen_)
    {
        output_.EndBar();
        barOnScreen_.clear();
    }
}

}  // namespace Vyr::Ui
