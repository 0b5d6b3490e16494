#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace Vyr::Tools
{

/// Which side of the application answers the platform SDK's commands.
enum class SdkRoad
{
    /// Through the Java bridge to the Java stand-ins on an embedded JVM, as on a phone.
    Android,
    /// No Java side: commands are logged and answer their defaults, as on a desktop.
    Desktop,
};

/// What the player was asked to do.
struct PlayerOptions
{
    /// The content folder: "packaged" (the files inside the application), "resources" (the
    /// built-in resources with the UI packages) and "remote" (what the content server serves).
    std::filesystem::path Content;
    /// An existing content server to use instead of serving "remote" on loopback; ends in "/".
    std::optional<std::string> Server;
    /// The application's storage, kept after the run; a fresh temporary folder otherwise.
    std::optional<std::filesystem::path> Data;
    SdkRoad Road = SdkRoad::Android;
    /// Automatic presses of a box's retry button before its cancel button, when nobody types.
    int Retries = 3;
    bool Help = false;
};

/// Reads the player's arguments (those after the program name); the text is the reason they
/// were refused. `defaultContent` is the content used without `--content`.
[[nodiscard]] std::variant<PlayerOptions, std::string> ParsePlayerArguments(
    const std::vector<std::string>& arguments, const std::filesystem::path& defaultContent);

/// The `--help` text.
void WritePlayerUsage(std::ostream& out, const std::filesystem::path& defaultContent);

}  // namespace Vyr::Tools
