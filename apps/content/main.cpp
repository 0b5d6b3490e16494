/*
 * Runs the content tool on the process's arguments and standard streams.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/content/ContentCommands.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Standard error is tested because progress goes there.
    return Vyr::Tools::RunContentTool(arguments, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
