#include "host/ui/TerminalOutput.h"

#include <ostream>

namespace Vyr::Ui
{

namespace
{

// Back to the start of the line, then erase to its end.
constexpr std::string_view kClearLine = "\r\x1b[K";

}  // namespace

void TerminalOutput::EraseBar()
{
    if (barShown_)
    {
        out_ << kClearLine;
    }
}

void TerminalOutput::Line(std::string_view text)
{
    EraseBar();
    out_ << text << '\n';
    if (barShown_)
    {
        out_ << bar_;
    }
    out_.flush();
}

void TerminalOutput::Bar(std::string_view text)
{
    if (!isTerminal_)
    {
        out_ << text << '\n';
        out_.flush();
        return;
    }
    EraseBar();
    bar_ = text;
    barShown_ = true;
    out_ << bar_;
    out_.flush();
}

void TerminalOutput::EndBar()
{
    EraseBar();
    barShown_ = false;
    bar_.clear();
    out_.flush();
}

void TerminalOutput::Prompt(std::string_view text)
{
    EndBar();
    out_ << text;
    out_.flush();
}

}  // namespace Vyr::Ui
