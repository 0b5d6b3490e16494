#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/ui/Button.h"
#include "host/ui/Component.h"

namespace Vyr::Ui
{

/// A box waiting for an answer, as whoever answers it sees it.
struct BoxPrompt
{
    /// The box's window name.
    std::string Window;
    /// Its shown texts, in the order the box lays them out (title first).
    std::vector<std::string> Texts;
    /// Its shown buttons, in that order; only these can be pressed.
    std::vector<std::shared_ptr<Button>> Buttons;

    [[nodiscard]] static BoxPrompt Of(const Component& box);
    /// The first shown button of that role, or null.
    [[nodiscard]] std::shared_ptr<Button> Find(ButtonRole role) const;
    /// What a button says: its caption, or its name when it has none.
    [[nodiscard]] static std::string Label(const Button& button);
};

/// Chooses the button that answers a box. The toolkit asks once a frame about the topmost box on
/// the UI root and presses the button returned.
class IBoxAnswerer
{
public:
    IBoxAnswerer() = default;
    IBoxAnswerer(const IBoxAnswerer&) = delete;
    IBoxAnswerer& operator=(const IBoxAnswerer&) = delete;
    IBoxAnswerer(IBoxAnswerer&&) = delete;
    IBoxAnswerer& operator=(IBoxAnswerer&&) = delete;
    virtual ~IBoxAnswerer() = default;

    /// The button to press, one of `prompt.Buttons`; null leaves the box up for now.
    [[nodiscard]] virtual std::shared_ptr<Button> Answer(const BoxPrompt& prompt) = 0;
};

}  // namespace Vyr::Ui
