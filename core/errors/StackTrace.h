#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Vyr
{

/// The call stack at one point of the program, captured as return addresses (cheap) and turned
/// into text with function names, files and lines only when somebody reads it.
class StackTrace
{
public:
    StackTrace() = default;

    /// Captures the caller's stack; `skip` drops that many innermost frames besides Capture's own.
    [[nodiscard]] static StackTrace Capture(std::size_t skip = 0);

    [[nodiscard]] bool Empty() const noexcept { return frames_.empty(); }
    [[nodiscard]] std::size_t FrameCount() const noexcept { return frames_.size(); }

    /// One line per frame, "   at function in file:line", innermost first, lines joined with '\n'.
    [[nodiscard]] std::string ToString() const;

private:
    std::vector<const void*> frames_;
};

}  // namespace Vyr
