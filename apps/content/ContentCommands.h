#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Vyr::Tools
{

/// The content tool's commands, given the arguments after the program name. Returns the exit
/// status: 0 done, 1 the build failed, 2 bad arguments. Messages go to `err`, results to `out`.
int RunContentTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   bool progressOnTerminal);

}  // namespace Vyr::Tools
