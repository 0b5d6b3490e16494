/*
 * Runs the two mini-game keyboards through the same open and close sequence via the IKeyboard
 * interface, expecting identical behaviour from both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/engine/Console.h"
#include "platform/input/TTUIInput.h"
#include "platform/input/WXUIInput.h"

namespace Vyr::Client
{
namespace
{

using Engine::ConsoleEntry;
using Engine::ConsoleEntryKind;

TEST(MiniGameKeyboardTest, BothKeyboardsKeepTheOpeningTextAndNeverFinish)
{
    std::vector<std::unique_ptr<Engine::IKeyboard>> keyboards;
    keyboards.push_back(std::make_unique<TTUIInput>());
    keyboards.push_back(std::make_unique<WXUIInput>());
    for (const auto& keyboard : keyboards)
    {
        // A new capture for each keyboard keeps the first one's entries out of the second one's
        // comparison.
        const Engine::ConsoleCapture console;
        EXPECT_EQ(keyboard->GetInput(), "");
        keyboard->Open("abc", true, true, false, false, "hint", 4, false);
        EXPECT_EQ(keyboard->GetInput(), "abc");
        EXPECT_FALSE(keyboard->done());
        EXPECT_FALSE(keyboard->supportsCaret());
        keyboard->Close();
        // Closing doesn't clear the text: what Open was given can still be read afterwards.
        EXPECT_EQ(keyboard->GetInput(), "abc");
        EXPECT_EQ(console.Entries(),
                  (std::vector<ConsoleEntry>{{ConsoleEntryKind::Log, "MyKeyboard Open"},
                                             {ConsoleEntryKind::Log, "MyKeyboard Close"}}));
    }
}

}  // namespace
}  // namespace Vyr::Client
