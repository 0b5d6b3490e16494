/*
 * Passes the arguments after the program name, the standard streams and whether output and input
 * are terminals to RunPlayer, whose result becomes the exit status.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/player/Player.h"
#include "host/java/JvmSanitizerDefaults.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return Vyr::Tools::RunPlayer(arguments, {.Out = std::cout,
                                             .Err = std::cerr,
                                             .In = std::cin,
                                             .OutputIsTerminal = ::isatty(STDOUT_FILENO) == 1,
                                             .InputIsTerminal = ::isatty(STDIN_FILENO) == 1});
}
