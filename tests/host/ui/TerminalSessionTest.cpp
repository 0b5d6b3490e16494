/*
 * Runs a terminal session against a clock stepped by hand, so that rendering, answering and
 * pressing happen together frame by frame. A box that reopens on each retry stands in for a loop
 * that keeps failing. The tests check that it is ended by the automatic answerer off a terminal
 * and by typed input on one. They also check that a destroyed session does no more work and that
 * missing streams are refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/ManualClockDriver.h"
#include "host/ui/Button.h"
#include "host/ui/Component.h"
#include "host/ui/TerminalSession.h"
#include "host/ui/TextField.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Ui
{
namespace
{

// A box that comes back after each press of its retry button, as a failing retry loop's does.
class RetryBox
{
public:
    // Opens the first box at once, so one is on the stage before any frame runs.
    explicit RetryBox(Toolkit& toolkit) : toolkit_(toolkit) { Open(); }

    std::vector<std::string> pressed;

private:
    // Builds a fresh box each time with the same title, so the automatic answerer goes on counting
    // the retries instead of starting over.
    void Open()
    {
        auto box = Component::Create("MsgBox");
        box->SetBox(true);
        auto title = std::make_shared<TextField>("title");
        title->SetText("Network error");
        auto retry = std::make_shared<Button>("sure", ButtonRole::Confirm);
        retry->SetTitle("Retry");
        auto quit = std::make_shared<Button>("cancer", ButtonRole::Cancel);
        quit->SetTitle("Quit");
        box->AddChild(title);
        box->AddChild(retry);
        box->AddChild(quit);
        // The listeners hold the box weakly. A shared pointer would make a cycle, from box to
        // button to listener and back to the box.
        const std::weak_ptr<Component> weak = box;
        retry->AddClickListener(
            [this, weak]
            {
                pressed.emplace_back("retry");
                // The old box goes before the new one opens, so there is never more than one on
                // the stage.
                weak.lock()->Dispose();
                Open();
            });
        quit->AddClickListener(
            [this, weak]
            {
                pressed.emplace_back("quit");
                weak.lock()->Dispose();
            });
        // The root's share is what keeps the box alive once this method returns, and so what lets
        // lock() succeed in the listeners.
        toolkit_.Root().AddChild(box);
    }

    Toolkit& toolkit_;
};

class TerminalSessionTest : public ::testing::Test
{
protected:
    // Both ends terminals or neither.
    TerminalOptions Options(bool terminals)
    {
        TerminalOptions options;
        // Plain pointers to the fixture's streams, which have to outlive the session.
        options.Out = &out;
        options.In = &in;
        options.OutputIsTerminal = terminals;
        options.InputIsTerminal = terminals;
        return options;
    }

    Testing::TempFolder folder;
    Engine::ManualClockDriver driver;
    Toolkit toolkit{folder.Path()};
    std::ostringstream out;
    std::istringstream in;
};

TEST_F(TerminalSessionTest, OffATerminalBoxesAreRetriedABoundedNumberOfTimesThenQuit)
{
    RetryBox box(toolkit);
    // Declared outside the session's scope because the callback writes to it through a reference.
    std::vector<std::string> exhausted;
    {
        TerminalSession session(
            driver.Engine(), toolkit,
            {.Out = &out, .In = &in, .Retries = 2, .OnExhausted = [&](const BoxPrompt& prompt) {
                 exhausted.push_back(prompt.Window);
             }});
        // Three frames bring retry, retry and quit for the limit of 2. The other three show that
        // nothing more is pressed once the box is gone.
        for (int frame = 0; frame < 6; ++frame)
        {
            ASSERT_TRUE(driver.StepFrame());
        }
    }
    EXPECT_EQ(box.pressed, (std::vector<std::string>{"retry", "retry", "quit"}));
    // Quit closed the box, so the answerer never had to give up.
    EXPECT_TRUE(exhausted.empty());
    const std::string written = out.str();
    EXPECT_NE(written.find("[MsgBox] title: Network error\n[MsgBox] buttons: [Retry] [Quit]\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("[MsgBox] closed\n"), std::string::npos) << written;

    // The session is over: frames no longer render or answer.
    const std::size_t before = out.str().size();
    RetryBox later(toolkit);
    ASSERT_TRUE(driver.StepFrame());
    EXPECT_TRUE(later.pressed.empty());
    EXPECT_EQ(out.str().size(), before);
}

TEST_F(TerminalSessionTest, OnATerminalTheKeyboardAnswers)
{
    RetryBox box(toolkit);
    // The input is filled before the frame runs, since the answerer reads it during StepFrame.
    in.str("2\n");
    TerminalSession session(driver.Engine(), toolkit, Options(true));
    ASSERT_TRUE(driver.StepFrame());
    EXPECT_EQ(box.pressed, std::vector<std::string>{"quit"});
    EXPECT_NE(out.str().find("[1] Retry  [2] Quit > "), std::string::npos);
}

TEST_F(TerminalSessionTest, NeedsAnOutputAndAnInput)
{
    TerminalOptions options = Options(false);
    // The output stays set, so the exception can come only from the missing input.
    options.In = nullptr;
    EXPECT_THROW(TerminalSession(driver.Engine(), toolkit, std::move(options)), ArgumentNullException);
}

}  // namespace
}  // namespace Vyr::Ui
