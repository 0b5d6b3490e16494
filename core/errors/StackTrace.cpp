/*
 * Walks the stack with Boost.Stacktrace on capture and resolves symbols in ToString, which repeats
 * the lookup on each call because no text is cached.
 */
#include "core/errors/StackTrace.h"

#include <boost/stacktrace.hpp>

namespace Vyr
{

StackTrace StackTrace::Capture(std::size_t skip)
{
    // Deeper stacks lose their outermost frames; the innermost 64 after the skipped ones are kept.
    constexpr std::size_t maxDepth = 64;
    StackTrace trace;
    // +1 drops this function's own frame.
    const boost::stacktrace::stacktrace captured(skip + 1, maxDepth);
    trace.frames_.reserve(captured.size());
    for (const auto& frame : captured)
    {
        trace.frames_.push_back(frame.address());
    }
    return trace;
}

std::string StackTrace::ToString() const
{
    std::string text;
    for (const void* address : frames_)
    {
        const boost::stacktrace::frame frame(address);
        if (!text.empty())
        {
            text += '\n';
        }
        text += "   at ";
        std::string name = frame.name();
        text += name.empty() ? "??" : name;
        const std::string file = frame.source_file();
        if (!file.empty())
        {
            text += " in ";
            text += file;
            text += ':';
            text += std::to_string(frame.source_line());
        }
    }
    return text;
}

}  // namespace Vyr
