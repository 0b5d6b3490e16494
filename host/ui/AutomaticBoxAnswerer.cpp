/*
 * Turns each prompt into a button to press or null, using press counts kept per box between calls.
 * Confirm goes first, then cancel, then the handler is told.
 */
#include "host/ui/AutomaticBoxAnswerer.h"

#include <utility>

#include "core/errors/Exception.h"

namespace Vyr::Ui
{

AutomaticBoxAnswerer::AutomaticBoxAnswerer(int confirmLimit, ExhaustedHandler onExhausted)
    : confirmLimit_(confirmLimit), onExhausted_(std::move(onExhausted))
{
    if (confirmLimit < 0)
    {
        throw ArgumentOutOfRangeException("a box's confirm button cannot be pressed " +
                                          std::to_string(confirmLimit) + " times");
    }
}

std::shared_ptr<Button> AutomaticBoxAnswerer::Answer(const BoxPrompt& prompt)
{
    const std::string key =
        prompt.Window + '\n' + (prompt.Texts.empty() ? std::string() : prompt.Texts.front());
    Presses& presses = presses_[key];
    // With a limit of 2, two calls return confirm, the third cancel, and the fourth tells the
    // handler and returns null. A limit of 0 goes straight to cancel.
    if (auto confirm = prompt.Find(ButtonRole::Confirm);
        confirm != nullptr && presses.confirms < confirmLimit_)
    {
        ++presses.confirms;
        return confirm;
    }
    if (auto cancel = prompt.Find(ButtonRole::Cancel); cancel != nullptr && !presses.cancelled)
    {
        presses.cancelled = true;
        return cancel;
    }
    if (!presses.exhausted)
    {
        // Set before the handler runs, so one that throws is not told again.
        presses.exhausted = true;
        if (onExhausted_)
        {
            onExhausted_(prompt);
        }
    }
    return nullptr;
}

}  // namespace Vyr::Ui
