/*
 * Checks the exact text a component tree turns into on a terminal or in a plain log. Each test
 * changes elements between frames, and the renderer writes what differs from what it wrote before.
 * The expected strings therefore depend on the frames that came earlier in the same test. The flag
 * given to TerminalOutput decides whether a progress bar is redrawn in place or written as
 * separate lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "host/ui/Button.h"
#include "host/ui/Component.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/TerminalRenderer.h"
#include "host/ui/TextField.h"
#include "host/ui/Toolkit.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Ui
{
namespace
{

// A window with a status line, a bar and a nested message, built by hand.
struct Screen
{
    // The nesting shows in the output: status is written as "text", while message, one level
    // deeper, is written as "content/lb_desc".
    Screen()
    {
        window->AddChild(status);
        window->AddChild(bar);
        window->AddChild(inner);
        inner->AddChild(message);
    }

    std::shared_ptr<Component> window = Component::Create("Main");
    std::shared_ptr<TextField> status = std::make_shared<TextField>("text");
    std::shared_ptr<ProgressBar> bar = std::make_shared<ProgressBar>("pro");
    std::shared_ptr<Component> inner = Component::Create("content");
    std::shared_ptr<TextField> message = std::make_shared<TextField>("lb_desc");
};

class TerminalRendererTest : public ::testing::Test
{
protected:
    // What the renderer wrote since the last call.
    std::string Frame(TerminalRenderer& renderer)
    {
        renderer.Render(toolkit.Root());
        std::string written = out.str();
        // Emptied after each frame, so a comparison sees that frame's output alone and "" means
        // nothing was written.
        out.str("");
        return written;
    }

    Testing::TempFolder folder;
    Toolkit toolkit{folder.Path()};
    std::ostringstream out;
};

TEST_F(TerminalRendererTest, WritesWindowsAndTextsAsTheyChange)
{
    TerminalOutput output(out, false);
    TerminalRenderer renderer(output);
    Screen screen;
    // Hidden because a shown bar would add a line of its own to the expected output.
    screen.bar->SetVisible(false);
    screen.status->SetText("Checking");
    toolkit.Root().AddChild(screen.window);

    // The message is shown too, but its text is still empty and gives no line.
    EXPECT_EQ(Frame(renderer), "[Main] opened\n[Main] text: Checking\n");
    EXPECT_EQ(Frame(renderer), "") << "nothing changed";

    // Overwritten before the next frame, so "first" must never appear.
    screen.status->SetText("first");
    screen.status->SetText("Loading");
    screen.message->SetText("Hello");
    EXPECT_EQ(Frame(renderer), "[Main] text: Loading\n[Main] content/lb_desc: Hello\n")
        << "one line per shown text that changed, as it stands at the frame";

    screen.status->SetVisible(false);
    EXPECT_EQ(Frame(renderer), "");
    screen.status->SetVisible(true);
    EXPECT_EQ(Frame(renderer), "[Main] text: Loading\n") << "shown again, written again";

    screen.window->RemoveFromParent();
    EXPECT_EQ(Frame(renderer), "[Main] closed\n");

    // Another window of the same name is another window.
    Screen again;
    // The new window's texts are empty and its bar is hidden, which leaves just the opening line.
    again.bar->SetVisible(false);
    toolkit.Root().AddChild(again.window);
    EXPECT_EQ(Frame(renderer), "[Main] opened\n");
}

TEST_F(TerminalRendererTest, OffATerminalTheBarIsALineEachTenth)
{
    TerminalOutput output(out, false);
    TerminalRenderer renderer(output);
    Screen screen;
    toolkit.Root().AddChild(screen.window);
    EXPECT_EQ(Frame(renderer), "[Main] opened\n[Main] pro [--------------------] 0%\n");

    // 5% lies in the same tenth as the 0% already written, so no line is due.
    screen.bar->SetValue(5);
    EXPECT_EQ(Frame(renderer), "");
    // 12.5 enters the next tenth. The bar has 20 cells, and 12.5% of them is 2.5, drawn as 2; the
    // percentage is cut to 12 as well.
    screen.bar->SetValue(12.5);
    EXPECT_EQ(Frame(renderer), "[Main] pro [##------------------] 12%\n");
    screen.bar->SetValue(19);
    EXPECT_EQ(Frame(renderer), "");
    screen.bar->SetValue(250);
    EXPECT_EQ(Frame(renderer), "[Main] pro [####################] 100%\n") << "drawn no fuller than full";
    // 250 was already written as 100%, so the true 100 brings nothing new.
    screen.bar->SetValue(100);
    EXPECT_EQ(Frame(renderer), "");
}

TEST_F(TerminalRendererTest, OnATerminalTheBarRedrawsInPlaceBelowTheLines)
{
    TerminalOutput output(out, true);
    TerminalRenderer renderer(output);
    Screen screen;
    toolkit.Root().AddChild(screen.window);
    // No newline follows the bar: the cursor stays on its line so that the next frame can
    // overwrite it.
    EXPECT_EQ(Frame(renderer), "[Main] opened\n[Main] pro [--------------------] 0%");

    screen.bar->SetValue(1);
    // The carriage return goes back to the start of the line and the escape sequence erases it to
    // its end, so no rest of a longer old bar remains.
    EXPECT_EQ(Frame(renderer), "\r\x1b[K[Main] pro [--------------------] 1%");
    screen.bar->SetValue(50);
    screen.status->SetText("Half");
    // The text line erases the bar, takes its place and puts the old 1% bar back below; only then
    // is the bar itself redrawn at 50%.
    EXPECT_EQ(Frame(renderer),
              "\r\x1b[K[Main] text: Half\n[Main] pro [--------------------] 1%"
              "\r\x1b[K[Main] pro [##########----------] 50%")
        << "a line goes above the bar, which is drawn again under it";

    screen.bar->SetVisible(false);
    // Hiding the bar erases its line and writes nothing else.
    EXPECT_EQ(Frame(renderer), "\r\x1b[K");
    screen.bar->SetVisible(true);
    // Removed before a frame could show the bar again, so there is no bar to erase and "closed"
    // comes without an escape sequence.
    screen.window->RemoveFromParent();
    EXPECT_EQ(Frame(renderer), "[Main] closed\n");
}

TEST_F(TerminalRendererTest, ABoxListsItsShownButtons)
{
    TerminalOutput output(out, false);
    TerminalRenderer renderer(output);
    const auto box = Component::Create("Box");
    box->SetBox(true);
    const auto title = std::make_shared<TextField>("title");
    title->SetText("error");
    const auto sure = std::make_shared<Button>("sure", ButtonRole::Confirm);
    sure->SetTitle("OK");
    const auto cancel = std::make_shared<Button>("cancer", ButtonRole::Cancel);
    box->AddChild(title);
    box->AddChild(sure);
    box->AddChild(cancel);
    toolkit.Root().AddChild(box);

    EXPECT_EQ(Frame(renderer), "[Box] opened\n[Box] title: error\n[Box] buttons: [OK] [cancer]\n")
        << "a button without a caption goes by its name";
    // A change in the set of shown buttons writes the whole list again, but not the unchanged
    // title.
    cancel->SetVisible(false);
    EXPECT_EQ(Frame(renderer), "[Box] buttons: [OK]\n");
}

}  // namespace
}  // namespace Vyr::Ui
