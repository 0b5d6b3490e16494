#pragma once

#include <iosfwd>
#include <memory>

#include "host/ui/BoxPrompt.h"
#include "host/ui/TerminalOutput.h"

namespace Vyr::Ui
{

/// Answers boxes from the keyboard: lists a box's buttons by number ("[1] Sure  [2] Cancel") and
/// reads the number typed, asking again until it names a button. The frame waits for the answer,
/// as a modal box does. Once the input ends, `whenInputEnds` answers instead (null: nothing does).
class KeyboardBoxAnswerer : public IBoxAnswerer
{
public:
    /// `in` and `output` must outlive the answerer.
    KeyboardBoxAnswerer(std::istream& in, TerminalOutput& output,
                        std::unique_ptr<IBoxAnswerer> whenInputEnds);

    [[nodiscard]] std::shared_ptr<Button> Answer(const BoxPrompt& prompt) override;

private:
    std::istream& in_;
    TerminalOutput& output_;
    std::unique_ptr<IBoxAnswerer> whenInputEnds_;
    bool ended_ = false;
};

}  // namespace Vyr::Ui
