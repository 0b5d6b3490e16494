/*
 * Lists a prompt's buttons as a numbered menu and reads lines until one of them names a button.
 * When a read fails, the end of the input is remembered in the object, so this prompt and later
 * ones with buttons go straight to the fallback answerer, or get null without one.
 */
#include "host/ui/KeyboardBoxAnswerer.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <string>
#include <utility>

namespace Vyr::Ui
{

KeyboardBoxAnswerer::KeyboardBoxAnswerer(std::istream& in, TerminalOutput& output,
                                         std::unique_ptr<IBoxAnswerer> whenInputEnds)
    : in_(in), output_(output), whenInputEnds_(std::move(whenInputEnds))
{
}

std::shared_ptr<Button> KeyboardBoxAnswerer::Answer(const BoxPrompt& prompt)
{
    if (prompt.Buttons.empty())
    {
        return nullptr;
    }
    std::string menu;
    for (std::size_t i = 0; i < prompt.Buttons.size(); ++i)
    {
        menu += (i == 0 ? "" : "  ") + ("[" + std::to_string(i + 1) + "] ") +
                BoxPrompt::Label(*prompt.Buttons[i]);
    }
    while (!ended_)
    {
        output_.Prompt(menu + " > ");
        std::string line;
        if (!std::getline(in_, line))
        {
            ended_ = true;
            output_.Line("");
            break;
        }
        std::size_t choice = 0;
        const char* first = line.data();
        const char* last = line.data() + line.size();
        while (first != last && *first == ' ')
        {
            ++first;
        }
        // The whole line must be one number with blanks around it: " 2 \r" picks the second
        // button, while "2x" stops at the x and is refused. Empty, zero and overflowing input also
        // lead to another prompt.
        const auto [end, error] = std::from_chars(first, last, choice);
        const bool onlyBlanksAfter = std::all_of(end, last, [](char c) { return c == ' ' || c == '\r'; });
        if (error == std::errc() && onlyBlanksAfter && choice >= 1 && choice <= prompt.Buttons.size())
        {
            return prompt.Buttons[choice - 1];
        }
        output_.Line("Type a number from 1 to " + std::to_string(prompt.Buttons.size()) + ".");
    }
    return whenInputEnds_ != nullptr ? whenInputEnds_->Answer(prompt) : nullptr;
}

}  // namespace Vyr::Ui
