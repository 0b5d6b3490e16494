#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace Vyr::Ui
{

/// The player's text output, shared by the renderer and the keyboard answerer. On a terminal one
/// progress bar line is kept at the bottom and redrawn in place (carriage return and erase to
/// the end of the line); other lines are written above it. Elsewhere (a pipe, a file) every
/// line is a plain line.
class TerminalOutput
{
public:
    TerminalOutput(std::ostream& out, bool isTerminal) : out_(out), isTerminal_(isTerminal) {}

    [[nodiscard]] bool IsTerminal() const noexcept { return isTerminal_; }

    /// Writes a whole line (without its line break).
    void Line(std::string_view text);
    /// Draws the bar line: in place on a terminal, as a plain line elsewhere.
    void Bar(std::string_view text);
    /// Takes the bar line off a terminal.
    void EndBar();
    /// Writes a question and leaves the cursor behind it, for an answer typed on the same line.
    void Prompt(std::string_view text);

private:
    void EraseBar();

    std::ostream& out_;
    bool isTerminal_;
    bool barShown_ = false;
    std::string bar_;
};

}  // namespace Vyr::Ui
