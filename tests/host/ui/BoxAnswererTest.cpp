/*
 * Checks which button gets picked when a message box needs an answer. A hand-built box goes under
 * the toolkit's root, BoxPrompt::Of gathers its shown texts and buttons, and an answerer returns
 * the button to press, or null when it has none to offer. The automatic answerer keeps a count per
 * box between calls, so the number and order of Answer calls matter here. The last test takes the
 * same path through Toolkit::Update, which also presses the chosen button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/ui/AutomaticBoxAnswerer.h"
#include "host/ui/BoxPrompt.h"
#include "host/ui/Button.h"
#include "host/ui/Component.h"
#include "host/ui/KeyboardBoxAnswerer.h"
#include "host/ui/TextField.h"
#include "host/ui/Toolkit.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Ui
{
namespace
{

// A box with a title and the buttons asked for.
struct Box
{
    // The order of the AddChild calls is the order of the prompt's buttons, so Retry is number 1
    // and Quit number 2 at the keyboard. Without withCancel the cancel button still exists but has
    // no parent, so a prompt of the window cannot find it.
    Box(const std::string& titleText, bool withCancel)
    {
        window->SetBox(true);
        title->SetText(titleText);
        sure->SetTitle("Retry");
        cancel->SetTitle("Quit");
        window->AddChild(title);
        window->AddChild(sure);
        if (withCancel)
        {
            window->AddChild(cancel);
        }
    }

    std::shared_ptr<Component> window = Component::Create("MsgBox");
    std::shared_ptr<TextField> title = std::make_shared<TextField>("title");
    std::shared_ptr<Button> sure = std::make_shared<Button>("sure", ButtonRole::Confirm);
    // Prompts look this button up by its role; neither its name nor its title takes part.
    std::shared_ptr<Button> cancel = std::make_shared<Button>("cancer", ButtonRole::Cancel);
};

class BoxAnswererTest : public ::testing::Test
{
protected:
    Testing::TempFolder folder;
    // Declared after folder because its initializer calls folder.Path(); it is also destroyed
    // before the folder.
    Toolkit toolkit{folder.Path()};
};

TEST_F(BoxAnswererTest, PromptHoldsTheShownTextsAndButtonsInOrder)
{
    Box box("Update", true);
    const auto hidden = std::make_shared<TextField>("hidden");
    hidden->SetText("not shown");
    // Attached but invisible, so its text must be missing from prompt.Texts below.
    hidden->SetVisible(false);
    box.window->AddChild(hidden);
    toolkit.Root().AddChild(box.window);
    const BoxPrompt prompt = BoxPrompt::Of(*box.window);
    EXPECT_EQ(prompt.Window, "MsgBox");
    EXPECT_EQ(prompt.Texts, std::vector<std::string>{"Update"});
    ASSERT_EQ(prompt.Buttons.size(), 2U);
    EXPECT_EQ(prompt.Find(ButtonRole::Cancel), box.cancel);
    EXPECT_EQ(prompt.Find(ButtonRole::None), nullptr);
}

TEST_F(BoxAnswererTest, AutomaticConfirmsABoundedNumberOfTimesThenCancelsThenGivesUp)
{
    std::vector<std::string> exhausted;
    // With a limit of 2, the same prompt gives sure, sure, cancel, null, null. The callback runs
    // at the first null and not at the second.
    AutomaticBoxAnswerer answerer(
        2, [&](const BoxPrompt& prompt) { exhausted.push_back(prompt.Texts.front()); });
    Box retry("Network", true);
    toolkit.Root().AddChild(retry.window);
    const BoxPrompt prompt = BoxPrompt::Of(*retry.window);
    EXPECT_EQ(answerer.Answer(prompt), retry.sure);
    EXPECT_EQ(answerer.Answer(prompt), retry.sure);
    EXPECT_EQ(answerer.Answer(prompt), retry.cancel);
    EXPECT_TRUE(exhausted.empty());
    EXPECT_EQ(answerer.Answer(prompt), nullptr) << "a cancel that did not end the box";
    EXPECT_EQ(answerer.Answer(prompt), nullptr);
    EXPECT_EQ(exhausted, std::vector<std::string>{"Network"}) << "told once";

    // Another title is another box, with its own count.
    Box other("Update", false);
    // Both windows are named MsgBox, so the fresh count can only come from the differing title
    // text.
    toolkit.Root().AddChild(other.window);
    const BoxPrompt otherPrompt = BoxPrompt::Of(*other.window);
    EXPECT_EQ(answerer.Answer(otherPrompt), other.sure);
    EXPECT_EQ(answerer.Answer(otherPrompt), other.sure);
    // With the two confirms used up and no cancel button, the third answer is already null and
    // reports the box at once.
    EXPECT_EQ(answerer.Answer(otherPrompt), nullptr) << "no cancel button to fall back on";
    EXPECT_EQ(exhausted, (std::vector<std::string>{"Network", "Update"}));
}

TEST_F(BoxAnswererTest, AutomaticWithNoRetriesCancelsAtOnce)
{
    // A limit of 0 skips the confirm button altogether. The null callback matters too: the second
    // answer gives up with nobody to tell.
    AutomaticBoxAnswerer answerer(0, nullptr);
    Box box("error", true);
    toolkit.Root().AddChild(box.window);
    EXPECT_EQ(answerer.Answer(BoxPrompt::Of(*box.window)), box.cancel);
    EXPECT_EQ(answerer.Answer(BoxPrompt::Of(*box.window)), nullptr);
}

TEST_F(BoxAnswererTest, KeyboardReadsTheNumberOfAButtonAndAsksAgainOtherwise)
{
    // The first Answer rejects the empty line, "three" and 0, then takes "2 " despite its trailing
    // space. The line "1" must stay unread for the second Answer.
    std::istringstream in("\nthree\n0\n2 \n1\n");
    std::ostringstream out;
    TerminalOutput output(out, true);
    KeyboardBoxAnswerer answerer(in, output, nullptr);
    Box box("Update", true);
    toolkit.Root().AddChild(box.window);
    EXPECT_EQ(answerer.Answer(BoxPrompt::Of(*box.window)), box.cancel);
    EXPECT_EQ(answerer.Answer(BoxPrompt::Of(*box.window)), box.sure);
    const std::string written = out.str();
    EXPECT_NE(written.find("[1] Retry  [2] Quit > "), std::string::npos) << written;
    EXPECT_NE(written.find("Type a number from 1 to 2."), std::string::npos) << written;
}

TEST_F(BoxAnswererTest, KeyboardHandsOverWhenTheInputEnds)
{
    std::istringstream in("");
    std::ostringstream out;
    TerminalOutput output(out, true);
    // The inner answerer takes over at the end of input and keeps its own count: one confirm for
    // its limit of 1, then cancel.
    KeyboardBoxAnswerer answerer(in, output, std::make_unique<AutomaticBoxAnswerer>(1, nullptr));
    Box box("Update", true);
    toolkit.Root().AddChild(box.window);
    EXPECT_EQ(answerer.Answer(BoxPrompt::Of(*box.window)), box.sure);
    EXPECT_EQ(answerer.Answer(BoxPrompt::Of(*box.window)), box.cancel);

    // With no answerer to hand over to, the end of input yields null instead of asking forever.
    KeyboardBoxAnswerer alone(in, output, nullptr);
    EXPECT_EQ(alone.Answer(BoxPrompt::Of(*box.window)), nullptr);
}

TEST_F(BoxAnswererTest, TheToolkitAnswersTheTopmostBoxOnceAFrame)
{
    std::vector<std::string> pressed;
    toolkit.SetBoxAnswerer(std::make_unique<AutomaticBoxAnswerer>(1, nullptr));
    Box lower("lower", false);
    Box upper("upper", false);
    // This listener leaves its box open, which the TopBox check at the end relies on.
    lower.sure->AddClickListener([&] { pressed.emplace_back("lower"); });
    upper.sure->AddClickListener(
        [&]
        {
            pressed.emplace_back("upper");
            // Disposing takes the upper box off the root, so the next frame finds the lower one on
            // top.
            upper.window->Dispose();
        });
    toolkit.Root().AddChild(lower.window);
    toolkit.Root().AddChild(upper.window);
    const auto plain = Component::Create("NotABox");
    // Added last, so it lies above both boxes, yet it must be passed over because SetBox was not
    // called on it.
    toolkit.Root().AddChild(plain);

    toolkit.Update();
    EXPECT_EQ(pressed, std::vector<std::string>{"upper"});
    toolkit.Update();
    EXPECT_EQ(pressed, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_EQ(toolkit.TopBox(), lower.window) << "a box whose button did not close it stays";
}

}  // namespace
}  // namespace Vyr::Ui
