#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/Logger.h"
#include "runtime/frame/Game.h"
#include "tests/support/RecordingLog.h"

namespace Vyr::Testing
{

/// Registers a logger with `Game` whose sink records every entry. Make it after the test's
/// `GameReset`, which closes it with the rest of the frame loop.
class LogCapture
{
public:
    LogCapture() { Game::AddSingleton<Logger>().SetILog(sink); }

    /// The first line of each entry the sink's `operation` ("Error", "Warning", ...) received:
    /// the text without the stack that error entries carry.
    [[nodiscard]] std::vector<std::string> Lines(std::string_view operation) const
    {
        return sink->FirstLines(operation);
    }

private:
    std::shared_ptr<RecordingLog> sink = std::make_shared<RecordingLog>();
};

}  // namespace Vyr::Testing
