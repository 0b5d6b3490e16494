/*
 * Takes a snapshot of a box by walking its component tree depth first, so texts and buttons come
 * out in child order. The lists do not follow later changes to the box, but the buttons in them
 * are the box's own, shared.
 */
#include "host/ui/BoxPrompt.h"

#include <algorithm>

#include "host/ui/TextField.h"

namespace Vyr::Ui
{

namespace
{

void Collect(const Component& component, BoxPrompt& prompt)
{
    for (const auto& child : component.Children())
    {
        // A hidden component is skipped with everything inside it.
        if (!child->IsShown())
        {
            continue;
        }
        if (auto button = std::dynamic_pointer_cast<Button>(child))
        {
            prompt.Buttons.push_back(std::move(button));
        }
        else if (const auto* text = dynamic_cast<const TextField*>(child.get()))
        {
            // Empty texts are left out, so the front entry is the first shown text that has
            // characters.
            if (!text->Text().empty())
            {
                prompt.Texts.push_back(text->Text());
            }
        }
        else if (const auto* inner = dynamic_cast<const Component*>(child.get()))
        {
            Collect(*inner, prompt);
        }
    }
}

}  // namespace

BoxPrompt BoxPrompt::Of(const Component& box)
{
    BoxPrompt prompt;
    prompt.Window = box.Name();
    Collect(box, prompt);
    return prompt;
}

std::shared_ptr<Button> BoxPrompt::Find(ButtonRole role) const
{
    const auto found = std::find_if(Buttons.begin(), Buttons.end(),
                                    [role](const auto& button) { return button->Role() == role; });
    return found == Buttons.end() ? nullptr : *found;
}

std::string BoxPrompt::Label(const Button& button)
{
    return button.Title().empty() ? button.Name() : button.Title();
}

}  // namespace Vyr::Ui
