/*
 * Turns the player's arguments into options or a one-line refusal, and prints the usage text. The
 * parser makes one pass from left to right and returns at the first argument it cannot accept, so
 * a refusal names one problem even when there are several. Values are judged by small helpers that
 * return a verdict and leave the wording to the parser. The caller supplies the default content
 * folder to both functions and should give them the same one, or the help will show a folder that
 * is not used.
 */
#include "apps/player/PlayerOptions.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <system_error>

namespace Vyr::Tools
{
namespace
{

/// The largest `--retries`: enough for any flaky network, small enough that a dead server still
/// ends the run quickly.
constexpr int MaxRetries = 100;

bool IsHttpAddress(std::string_view url)
{
    return std::ranges::any_of(std::initializer_list<std::string_view>{"http://", "https://"},
                               [url](std::string_view scheme)
                               { return url.size() > scheme.size() && url.starts_with(scheme); });
}

std::optional<int> ParseCount(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: for "3x" the conversion succeeds with 3 but stops
    // at the x. Empty text, a leading space or a plus sign fails in the conversion, as does a
    // number too large for int; "-1" and "101" convert and are refused by the range.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > MaxRetries)
    {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::variant<PlayerOptions, std::string> ParsePlayerArguments(const std::vector<std::string>& arguments,
                                                              const std::filesystem::path& defaultContent)
{
    PlayerOptions options;
    options.Content = defaultContent;
    // The road has a default, so its value alone cannot tell whether the user chose it. This flag
    // lets "--desktop" override the default and "--desktop --desktop" pass, while "--desktop
    // --android" is refused.
    bool roadChosen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h")
        {
            // Parsing goes on after the help flag, so "--help --bogus" is still refused for its
            // unknown argument.
            options.Help = true;
            continue;
        }
        if (argument == "--android" || argument == "--desktop")
        {
            const SdkRoad road = argument == "--android" ? SdkRoad::Android : SdkRoad::Desktop;
            if (roadChosen && road != options.Road)
            {
                return std::string("--android and --desktop exclude each other");
            }
            options.Road = road;
            roadChosen = true;
            continue;
        }
        const bool takesValue = argument == "--content" || argument == "--server" || argument == "--data" ||
                                argument == "--retries";
        if (!takesValue)
        {
            return "unknown argument " + argument;
        }
        // The bounds test must come first, as the other two read the next element. A value
        // starting with two dashes is taken for a forgotten value: "--data --desktop" is refused
        // rather than naming a folder "--desktop". A single dash passes, so "--retries -1" gets
        // the more precise message about the range.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty() || arguments[i + 1].starts_with("--"))
        {
            return argument + " needs a value";
        }
        // Advancing the index here consumes the value, so the loop does not read it as an argument
        // of its own. When an option is repeated, the last value wins.
        const std::string& value = arguments[++i];
        if (argument == "--content")
        {
            options.Content = value;
        }
        else if (argument == "--server")
        {
            if (!IsHttpAddress(value))
            {
                return "--server needs an http:// or https:// address, not " + value;
            }
            options.Server = value.ends_with('/') ? value : value + "/";
        }
        else if (argument == "--data")
        {
            options.Data = value;
        }
        else
        {
            // Only "--retries" gets here, because takesValue admits four names and the other three
            // are handled above. A new option with a value needs its own branch before this one,
            // or its value would be read as a retry count.
            const std::optional<int> retries = ParseCount(value);
            if (!retries)
            {
                return "--retries needs a whole number from 0 to " + std::to_string(MaxRetries) + ", not " +
                       value;
            }
            options.Retries = *retries;
        }
    }
    return options;
}

void WritePlayerUsage(std::ostream& out, const std::filesystem::path& defaultContent)
{
    // The default road and the default of 3 retries are written out in this text, so a change to
    // the initial values in PlayerOptions must be repeated here.
    out << "usage: vyr-player [--content DIR] [--server URL] [--data DIR] [--android | --desktop]\n"
           "                  [--retries N] [--help]\n"
           "\n"
           "Runs the client on the headless engine, from the entry component through the version\n"
           "check, the asset packages and code loading into the game's entry. The windows, their\n"
           "texts and the progress are shown on standard output; the engine's console goes to\n"
           "standard error.\n"
           "\n"
           "  --content DIR  the content: DIR/packaged (the files inside the application), DIR/resources\n"
           "                 (the built-in resources with the UI packages) and DIR/remote (what the\n"
           "                 content server serves); by default\n"
           "                 "
        << defaultContent.string()
        << "\n"
           "  --server URL   use the content server at URL instead of serving DIR/remote on loopback\n"
           "  --data DIR     keep the application's storage in DIR (a second start reuses its cache);\n"
           "                 by default a fresh temporary folder, removed at the end\n"
           "  --android      the platform SDK through the Java bridge to the Java stand-ins (default)\n"
           "  --desktop      no Java side: the SDK's commands are logged and answer their defaults\n"
           "  --retries N    when nobody types: presses of a box's retry button before its cancel\n"
           "                 button (default 3); on a terminal boxes are answered from the keyboard\n"
           "  --help         shows this text\n"
           "\n"
           "exit status:\n"
           "  0   the game's entry ran\n"
           "  1   the start-up ended on an error (the error box)\n"
           "  2   the application must be updated first (the update box)\n"
           "  3   a box kept coming back (retries used up), for example an unreachable server\n"
           "  4   the start-up stopped before the game's entry\n"
           "  64  bad arguments\n"
           "  70  the player itself could not run (content missing, storage not writable)\n";
}

}  // namespace Vyr::Tools
