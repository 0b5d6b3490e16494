#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace Vyr::Tools
{

/// How a run of the player ended: its exit status.
struct PlayerExit
{
    PlayerExit() = delete;

    /// The start-up reached the game's entry.
    static constexpr int EntryRan = 0;
    /// The start-up ended on an error box.
    static constexpr int StartUpFailed = 1;
    /// The update box sent the player to install a newer application.
    static constexpr int UpdateRequired = 2;
    /// A box kept coming back after its retries (an unreachable content server, for one).
    static constexpr int BoxExhausted = 3;
    /// The engine stopped before the game's entry ran, without an error of the start-up.
    static constexpr int StoppedEarly = 4;
    static constexpr int BadArguments = 64;
    /// The player could not set the application up (storage, content server, Java side).
    static constexpr int CannotRun = 70;
};

/// Where the player talks to whoever runs it.
struct PlayerTerminal
{
    std::ostream& Out;
    std::ostream& Err;
    std::istream& In;
    bool OutputIsTerminal = false;
    bool InputIsTerminal = false;
};

/// The player: reads its arguments (those after the program name), sets up an application
/// over its storage, serves the content on loopback unless told of a content server, and runs
/// the entry component on the headless engine until the game's entry ran or the start-up ended.
/// The windows go to `Out` through the UI toolkit's terminal session; its own messages go to
/// `Err`. Returns the exit status (`PlayerExit`).
int RunPlayer(const std::vector<std::string>& arguments, PlayerTerminal terminal);

}  // namespace Vyr::Tools
