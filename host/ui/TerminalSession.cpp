#include "host/ui/TerminalSession.h"

#include <unistd.h>

#include <utility>

#include "core/errors/Exception.h"
#include "host/ui/KeyboardBoxAnswerer.h"
#include "host/ui/TerminalRenderer.h"

namespace Vyr::Ui
{

TerminalSession::TerminalSession(Engine::HeadlessEngine& engine, Toolkit& toolkit, TerminalOptions options)
    : engine_(engine), toolkit_(toolkit)
{
    if (options.Out == nullptr || options.In == nullptr)
    {
        throw ArgumentNullException("a terminal session needs an output and an input");
    }
    output_ = std::make_unique<TerminalOutput>(*options.Out, options.OutputIsTerminal);
    auto automatic = std::make_unique<AutomaticBoxAnswerer>(options.Retries, std::move(options.OnExhausted));
    std::unique_ptr<IBoxAnswerer> answerer;
    if (options.InputIsTerminal)
    {
        answerer = std::make_unique<KeyboardBoxAnswerer>(*options.In, *output_, std::move(automatic));
    }
    else
    {
        answerer = std::move(automatic);
    }
    toolkit_.SetRenderer(std::make_unique<TerminalRenderer>(*output_));
    toolkit_.SetBoxAnswerer(std::move(answerer));
    pump_ = engine_.AddFramePump([&toolkit] { toolkit.Update(); });
}

TerminalSession::~TerminalSession()
{
    engine_.RemoveFramePump(pump_);
    toolkit_.SetBoxAnswerer(nullptr);
    toolkit_.SetRenderer(nullptr);
}

bool TerminalSession::IsTerminal(int fileDescriptor) noexcept
{
    return isatty(fileDescriptor) == 1;
}

}  // namespace Vyr::Ui
