#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "host/ui/BoxPrompt.h"

namespace Vyr::Ui
{

/// Answers boxes for a player nobody sits at (a script, CI): a box's confirm (retry) button is
/// pressed up to `confirmLimit` times, then its cancel (quit) button once. When that does not end
/// it either (the box comes back, or it has no such button), `onExhausted` is told once and the
/// box is left up: the host then ends the run, so a failing road ends instead of retrying for
/// ever. A box is known by its window name and its first text (its title), so a box that comes
/// back after each retry is counted as one.
class AutomaticBoxAnswerer : public IBoxAnswerer
{
public:
    using ExhaustedHandler = std::function<void(const BoxPrompt&)>;

    AutomaticBoxAnswerer(int confirmLimit, ExhaustedHandler onExhausted);

    [[nodiscard]] std::shared_ptr<Button> Answer(const BoxPrompt& prompt) override;

private:
    struct Presses
    {
        int confirms = 0;
        bool cancelled = false;
        bool exhausted = false;
    };

    int confirmLimit_;
    ExhaustedHandler onExhausted_;
    std::map<std::string, Presses> presses_;
};

}  // namespace Vyr::Ui
