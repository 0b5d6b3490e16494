#pragma once

#include <iosfwd>
#include <memory>

#include "host/engine/HeadlessEngine.h"
#include "host/ui/AutomaticBoxAnswerer.h"
#include "host/ui/TerminalOutput.h"
#include "host/ui/Toolkit.h"

namespace Vyr::Ui
{

/// How the player shows the stage on its terminal.
struct TerminalOptions
{
    std::ostream* Out = nullptr;
    std::istream* In = nullptr;
    /// Whether `Out` is a terminal (the bar redraws in place) and whether `In` is one (boxes are
    /// answered from the keyboard; otherwise automatically).
    bool OutputIsTerminal = false;
    bool InputIsTerminal = false;
    /// How often a box's confirm (retry) button is pressed automatically before its cancel button.
    int Retries = 3;
    /// Told when a box cannot be answered automatically any more; the player ends the run there.
    AutomaticBoxAnswerer::ExhaustedHandler OnExhausted;
};

/// The player's terminal for as long as it lives: the toolkit renders to `Out` and answers boxes
/// as the options say, once a frame of the engine (a frame pump), and both stop when the session
/// ends. The engine and the toolkit must outlive it.
class TerminalSession
{
public:
    TerminalSession(Engine::HeadlessEngine& engine, Toolkit& toolkit, TerminalOptions options);
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    TerminalSession(TerminalSession&&) = delete;
    TerminalSession& operator=(TerminalSession&&) = delete;
    ~TerminalSession();

    /// Whether the file descriptor is a terminal (0 standard input, 1 standard output).
    [[nodiscard]] static bool IsTerminal(int fileDescriptor) noexcept;

private:
    Engine::HeadlessEngine& engine_;
    Toolkit& toolkit_;
    std::unique_ptr<TerminalOutput> output_;
    Engine::HeadlessEngine::PumpToken pump_ = 0;
};

}  // namespace Vyr::Ui
