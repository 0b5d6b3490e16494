/*
 * Checks what the player makes of its arguments and its content folder before a game could start.
 * `ParsePlayerArguments` is tested on its own and gives a variant: the options, or the reason for
 * a refusal. `RunPlayer` is then called in this process with string streams, to compare status and
 * text for help and for unusable content. The last tests use `PlayerContent` directly, first to
 * accept or refuse a folder, then to install its packaged files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "apps/player/Player.h"
#include "apps/player/PlayerContent.h"
#include "apps/player/PlayerOptions.h"
#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "loader/config/PackageInfo.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Tools
{
namespace
{

namespace fs = std::filesystem;
using Testing::TempFolder;
using Testing::WriteTextFile;

// The fallback handed to the parser. The parsing tests never create it, because they compare paths
// only.
const fs::path DefaultContent = "/content/default";

// One row: the arguments and the full set of options expected from them. Defaults are listed too,
// so an option that disturbs another one shows.
struct Accepted
{
    std::vector<std::string> Arguments;
    fs::path Content;
    // Empty means that the option was not given. An empty value is something else: the next test
    // expects `--data ""` to be refused.
    std::optional<std::string> Server;
    std::optional<fs::path> Data;
    SdkRoad Road;
    int Retries;
    bool Help;
};

TEST(PlayerArgumentsTest, ReadsEachOptionAndDefaultsTheRest)
{
    // Giving --android twice is fine, while mixing it with --desktop is refused below. The values
    // 0 and 100 are the two ends of the allowed retries, and help does not stop the parsing:
    // `--help --desktop` still yields the desktop road.
    const std::vector<Accepted> cases = {
        {{}, DefaultContent, std::nullopt, std::nullopt, SdkRoad::Android, 3, false},
        {{"--content", "c", "--data", "d"}, "c", std::nullopt, "d", SdkRoad::Android, 3, false},
        // The server's address always ends in "/", so links are joined to it as they are.
        {{"--server", "http://127.0.0.1:8080"},
         DefaultContent,
         "http://127.0.0.1:8080/",
         std::nullopt,
         SdkRoad::Android,
         3,
         false},
        {{"--server", "https://cdn.example/game/"},
         DefaultContent,
         "https://cdn.example/game/",
         std::nullopt,
         SdkRoad::Android,
         3,
         false},
        {{"--desktop"}, DefaultContent, std::nullopt, std::nullopt, SdkRoad::Desktop, 3, false},
        {{"--android", "--android"}, DefaultContent, std::nullopt, std::nullopt, SdkRoad::Android, 3, false},
        {{"--retries", "0"}, DefaultContent, std::nullopt, std::nullopt, SdkRoad::Android, 0, false},
        {{"--retries", "100", "-h"}, DefaultContent, std::nullopt, std::nullopt, SdkRoad::Android, 100, true},
        {{"--help", "--desktop"}, DefaultContent, std::nullopt, std::nullopt, SdkRoad::Desktop, 3, true},
    };
    for (const Accepted& expected : cases)
    {
        const auto parsed = ParsePlayerArguments(expected.Arguments, DefaultContent);
        // The streamed `std::get<std::string>` is evaluated only on failure, when the variant does
        // hold the reason. ASSERT also protects the `std::get<PlayerOptions>` below, which would
        // throw on a refusal.
        ASSERT_TRUE(std::holds_alternative<PlayerOptions>(parsed))
            << testing::PrintToString(expected.Arguments) << ": " << std::get<std::string>(parsed);
        const auto& options = std::get<PlayerOptions>(parsed);
        EXPECT_EQ(options.Content, expected.Content) << testing::PrintToString(expected.Arguments);
        EXPECT_EQ(options.Server, expected.Server) << testing::PrintToString(expected.Arguments);
        EXPECT_EQ(options.Data, expected.Data) << testing::PrintToString(expected.Arguments);
        EXPECT_EQ(options.Road, expected.Road) << testing::PrintToString(expected.Arguments);
        EXPECT_EQ(options.Retries, expected.Retries) << testing::PrintToString(expected.Arguments);
        EXPECT_EQ(options.Help, expected.Help) << testing::PrintToString(expected.Arguments);
    }
}

TEST(PlayerArgumentsTest, RefusesWhatItCannotRunWithAReason)
{
    // An option in the place of a value counts as a missing value, as in `--server --desktop`, but
    // `-1` is passed on and fails as a number. `101` lies just past the range, and `2x` shows that
    // the whole text has to be a number.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--port", "80"}, "unknown argument --port"},
        {{"content"}, "unknown argument content"},
        {{"--content"}, "--content needs a value"},
        {{"--data", ""}, "--data needs a value"},
        {{"--server", "--desktop"}, "--server needs a value"},
        {{"--server", "127.0.0.1:80"}, "--server needs an http:// or https:// address, not 127.0.0.1:80"},
        {{"--server", "http://"}, "--server needs an http:// or https:// address, not http://"},
        {{"--server", "file:///srv/content"}, "--server needs an http:// or https:// address"},
        {{"--android", "--desktop"}, "--android and --desktop exclude each other"},
        {{"--retries", "-1"}, "--retries needs a whole number from 0 to 100, not -1"},
        {{"--retries", "three"}, "--retries needs a whole number from 0 to 100, not three"},
        {{"--retries", "101"}, "--retries needs a whole number from 0 to 100, not 101"},
        {{"--retries", "2x"}, "--retries needs a whole number from 0 to 100, not 2x"},
    };
    for (const auto& [arguments, reason] : cases)
    {
        const auto parsed = ParsePlayerArguments(arguments, DefaultContent);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << testing::PrintToString(arguments);
        EXPECT_NE(std::get<std::string>(parsed).find(reason), std::string::npos)
            << testing::PrintToString(arguments) << " gave: " << std::get<std::string>(parsed);
    }
}

struct PlayerRun
{
    int Status;
    std::string Out;
    std::string Err;
};

// Runs the player in this process with its streams replaced. The input is empty, so reading an
// answer would meet the end at once instead of waiting for a keyboard.
PlayerRun Player(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    const int status = RunPlayer(arguments, {.Out = out, .Err = err, .In = in});
    return {status, out.str(), err.str()};
}

TEST(PlayerArgumentsTest, HelpNamesEveryOptionAndTheExitStatuses)
{
    const PlayerRun run = Player({"--help"});
    // Help ends with the same status as a run that reached the game's entry, and writes nothing to
    // the error stream.
    EXPECT_EQ(run.Status, PlayerExit::EntryRan);
    EXPECT_EQ(run.Err, "");
    for (const char* text : {"--content DIR", "--server URL", "--data DIR", "--android", "--desktop",
                             "--retries N", "--help", "exit status", "the game's entry ran"})
    {
        EXPECT_NE(run.Out.find(text), std::string::npos) << text;
    }
}

TEST(PlayerArgumentsTest, BadArgumentsAndMissingContentEndBeforeAnythingRuns)
{
    const TempFolder folder;
    // Gives `partial` its packaged part only, so the run gets past that check and stops at the
    // launcher UI.
    WriteTextFile(folder / "partial/packaged/PackageInfo.txt", "{}");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "vyr-player: unknown argument --bogus\nrun vyr-player --help for the options\n"},
        {{"--content", folder / "none"},
         "vyr-player: the content has no folder (" + (folder / "none") + ")\n"},
        {{"--content", folder / "partial"},
         "vyr-player: the content has no launcher UI package (" +
             (folder / "partial/resources/UI/Start.json") + ")\n"},
    };
    // Whole texts are compared here. Bad arguments and unusable content share one status, but only
    // the former adds the hint about --help.
    for (const auto& [arguments, message] : cases)
    {
        const PlayerRun run = Player(arguments);
        EXPECT_EQ(run.Status, PlayerExit::BadArguments) << testing::PrintToString(arguments);
        EXPECT_EQ(run.Err, message);
        EXPECT_EQ(run.Out, "");
    }
}

TEST(PlayerArgumentsTest, ContentWithoutServerFilesIsRefusedOnlyWhenItMustBeServed)
{
    const TempFolder folder;
    WriteTextFile(folder / "c/packaged/PackageInfo.txt", "{}");
    WriteTextFile(folder / "c/resources/UI/Start.json", "{}");
    // With `true` the content has to be served, so the absent `remote` folder is an error; with
    // `false` the same folder is accepted.
    EXPECT_THROW((void)PlayerContent::Of(folder.Path() / "c", true), ArgumentException);
    const PlayerContent content = PlayerContent::Of(folder.Path() / "c", false);
    // The path is filled in although nothing exists there, so a caller that passed `false` must
    // not take it as proof of server files.
    EXPECT_EQ(content.Remote, folder.Path() / "c/remote");
}

TEST(PlayerArgumentsTest, InstallsThePackagedFilesAddressedToTheContentServer)
{
    const TempFolder folder;
    WriteTextFile(folder / "c/packaged/PackageInfo.txt",
                  R"({"AppVer": 7, "CDNUrls": ["http://old.example/"], "AssetBundleUrl": "version.json"})");
    WriteTextFile(folder / "c/packaged/texts/Lan.json", "{}");
    WriteTextFile(folder / "c/resources/UI/Start.json", "{}");
    // Already in the target before the install, which therefore has to replace the folder's
    // content and not just copy over it.
    WriteTextFile(folder / "app/StreamingAssets/Stale.txt", "from an older install");
    PlayerContent::Of(folder.Path() / "c", false)
        .InstallPackaged(folder.Path() / "app/StreamingAssets", "http://127.0.0.1:1234/");

    const auto info = JsonHelper::FromJson<Client::PackageInfo>(
        Testing::ReadTextFile(folder.Path() / "app/StreamingAssets/PackageInfo.txt"));
    EXPECT_EQ(info.AppVer, 7U);
    EXPECT_EQ(info.AssetBundleUrl, "version.json");
    // The packaged address is gone, not joined by the new one, while the other two fields come
    // through the rewrite unchanged.
    EXPECT_EQ(info.CDNUrls, (std::vector<std::string>{"http://127.0.0.1:1234/"}));
    EXPECT_TRUE(fs::exists(folder.Path() / "app/StreamingAssets/texts/Lan.json"));
    EXPECT_FALSE(fs::exists(folder.Path() / "app/StreamingAssets/Stale.txt"));
}

}  // namespace
}  // namespace Vyr::Tools
