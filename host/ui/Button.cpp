/*
 * Keeps click listeners in order and runs a click from a copy of the list, so listeners may change
 * it meanwhile.
 */
#include "host/ui/Button.h"

#include <exception>
#include <memory>

#include "host/engine/Console.h"

namespace Vyr::Ui
{

void Button::AddClickListener(ClickListener listener)
{
    // Calling an empty std::function throws, so one is dropped here; passing one to
    // SetClickListener therefore just clears the list.
    if (listener)
    {
        listeners_.push_back(std::move(listener));
    }
}

void Button::SetClickListener(ClickListener listener)
{
    listeners_.clear();
    AddClickListener(std::move(listener));
}

bool Button::Click()
{
    if (!IsShown())
    {
        return false;
    }
    // Needs a button owned by a shared_ptr; otherwise this throws.
    const std::shared_ptr<Element> keep = shared_from_this();
    // The copies hold what each listener captured, whatever the listeners do to the button.
    const std::vector<ClickListener> listeners = listeners_;
    for (const auto& listener : listeners)
    {
        try
        {
            listener();
        }
        catch (...)
        {
            Engine::Console::LogException(std::current_exception());
        }
    }
    return true;
}

}  // namespace Vyr::Ui
