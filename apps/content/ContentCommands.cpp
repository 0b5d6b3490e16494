/*
 * Carries out the content tool's commands. RunContentTool picks the command by the first argument,
 * and BuildPackage or MakeKeyPair then has Parse check the rest against a Command table before
 * doing any work. Bad arguments give status 2, while a failure during the work, mostly an
 * exception caught in the command's function, gives 1. A package build with a code key first
 * stages a signed copy of the source and builds from that copy, which a StagingFolder removes
 * afterwards.
 */
#include "apps/content/ContentCommands.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "apps/content/CodeSigning.h"
#include "host/assets/PackageBuilder.h"
#include "host/assets/PackageStorage.h"
#include "loader/assets/FileOffsetEncryption.h"

namespace Vyr::Tools
{
namespace
{

// Printed as it stands, so a change to the option tables below has to be repeated here by hand.
constexpr std::string_view Usage = R"(usage: vyr-content <command> [options]

Builds the content that the client downloads from its content servers.

commands:
  package   builds one version of an asset package from a folder
  keygen    makes a code signing key pair
  help      shows this text (also --help, -h)

vyr-content package --source DIR --name NAME --version VERSION --out DIR [--tags FILE] [--plain]
                    [--code-key FILE]
  --source DIR      the package's files: each file at the top is a bundle of its own, each
                    folder at the top one bundle of every file under it; an asset's location is
                    its file name, so file names must be unique
  --name NAME       the package name (letters, digits, '.', '_', '-')
  --version VERSION the package version (same characters)
  --out DIR         where the bundles (named by content hash), the manifest, its hash file and
                    the version file go; bundles of earlier versions in DIR stay and are shared
  --tags FILE       a JSON object of bundle names, each with a list of download tags
  --plain           store bundles without the 10-byte prefix the client expects
  --code-key FILE   sign the package's hot-update code with this Ed25519 private key (PEM):
                    the SHA-256 of every .dll (HotDll_Model.dll, HotDll_Hotfix.dll and the
                    metadata files) and VERSION go into CodeDigestList.json, its signature into
                    CodeDigestList.sig, both added to the package; the client loads the code
                    only when the list verifies with its PackageInfo.CodeSignKey

vyr-content keygen --private FILE --public FILE
  --private FILE    where the new private key goes (PEM, readable by its owner only); an
                    existing file is never replaced; keep it out of every repository
  --public FILE     where its public key goes, the text PackageInfo.CodeSignKey takes
)";

/// Removes a folder when it goes.
class StagingFolder
{
public:
    // Only stores the path and creates nothing, so the guard can be set up before the folder
    // exists.
    explicit StagingFolder(std::filesystem::path path) : path_(std::move(path)) {}
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    StagingFolder(StagingFolder&&) = delete;
    StagingFolder& operator=(StagingFolder&&) = delete;
    ~StagingFolder()
    {
        // The error is dropped because the destructor may run while an exception unwinds, where a
        // second throw would end the process. A folder that was never created is no error.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

struct Options
{
    // Keyed by the option as typed, dashes included: "--name base" is stored as "--name" with the
    // value "base".
    std::map<std::string, std::string> values;
    bool plain = false;
};

// What Parse accepts for one command. The views must point at text that outlives the table, as the
// string literals below do.
struct Command
{
    std::string_view name;
    std::vector<std::string_view> required;
    std::vector<std::string_view> optional;
    // Where this is false, "--plain" is reported as an unknown option.
    bool takesPlain = false;
};

const Command PackageCommand{.name = "package",
                             .required = {"--source", "--name", "--version", "--out"},
                             .optional = {"--tags", "--code-key"},
                             .takesPlain = true};
const Command KeygenCommand{.name = "keygen", .required = {"--private", "--public"}, .optional = {}};

// Parses the command's "--key value" pairs (and "--plain" where it takes it); nullopt (with a
// message) on anything else.
std::optional<Options> Parse(const Command& command, const std::vector<std::string>& arguments,
                             std::ostream& err)
{
    const auto knows = [&](const std::string& argument)
    {
        // Options from either list take a value; "--plain" is in neither and is handled before
        // this test is used.
        return std::find(command.required.begin(), command.required.end(), argument) !=
                   command.required.end() ||
               std::find(command.optional.begin(), command.optional.end(), argument) !=
                   command.optional.end();
    };
    Options options;
    // Index 0 holds the command name, so the options start at 1.
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "--plain" && command.takesPlain)
        {
            options.plain = true;
            continue;
        }
        if (!knows(argument))
        {
            err << "vyr-content: unknown option " << argument << "\n";
            return std::nullopt;
        }
        // A following word that starts with "--" counts as the next option, not as the value:
        // "--tags --plain" reports that --tags needs a value. A value can therefore not begin with
        // two dashes.
        if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))
        {
            err << "vyr-content: " << argument << " needs a value\n";
            return std::nullopt;
        }
        // emplace keeps the first value and reports false for a key already there, which is how a
        // repeated option is noticed.
        if (!options.values.emplace(argument, arguments[i + 1]).second)
        {
            err << "vyr-content: " << argument << " is given twice\n";
            return std::nullopt;
        }
        // Steps over the value just taken. With "package --name base --plain", --name is read at
        // 1, its value at 2, and the loop goes on at 3.
        ++i;
    }
    // Once this passes, the commands can fetch their required options with at() without a missing
    // key throwing.
    for (const std::string_view required : command.required)
    {
        if (!options.values.contains(std::string(required)))
        {
            err << "vyr-content: " << command.name << " needs " << required << "\n";
            return std::nullopt;
        }
    }
    return options;
}

// Fills the build options from the arguments, runs the builder and prints a summary. Returns 2 for
// bad arguments and 1 when the build fails.
int BuildPackage(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                 bool progressOnTerminal)
{
    const std::optional<Options> options = Parse(PackageCommand, arguments, err);
    if (!options)
    {
        err << "run vyr-content --help for the options\n";
        return 2;
    }
    try
    {
        Assets::PackageBuildOptions build;
        build.SourceFolder = options->values.at("--source");
        // The signed digest list joins the package's files in a copy of the source, which goes
        // when the build ends, however it ends.
        const std::filesystem::path staging =
            std::filesystem::path(options->values.at("--out")) / (".sign-" + options->values.at("--name"));
        // Declared before the staging starts, so a copy that fails halfway is removed as well. It
        // also covers the early return for an unreadable tag map.
        const StagingFolder removeStaging{staging};
        if (const auto key = options->values.find("--code-key"); key != options->values.end())
        {
            CodeSigning::StageSignedSource(build.SourceFolder, staging, options->values.at("--version"),
                                           key->second);
            // From here on the builder reads the signed copy; without --code-key it reads the
            // source folder directly and no copy is made.
            build.SourceFolder = staging.string();
        }
        build.PackageName = options->values.at("--name");
        build.PackageVersion = options->values.at("--version");
        build.OutputFolder = options->values.at("--out");
        if (const auto tags = options->values.find("--tags"); tags != options->values.end())
        {
            const std::optional<std::string> json = Assets::ReadWholeFile(tags->second);
            if (!json)
            {
                err << "vyr-content: cannot read the tag map " << tags->second << "\n";
                return 1;
            }
            build.Tags = Assets::PackageBuilder::ReadTagMap(*json);
        }
        // The build options hold only a pointer to this object, so it has to stay alive until
        // Build returns. With --plain the pointer is null.
        Client::FileOffsetEncryption encryption;
        build.Encryption = options->plain ? nullptr : &encryption;
        // The callback reads the name and version from `build` by reference, so they have to be
        // set before Build first calls it. On a terminal the line break comes only with the last
        // bundle: of 3 bundles, 1/3 and 2/3 overwrite each other and 3/3 ends the line.
        build.Progress = [&](std::size_t done, std::size_t total, const std::string& bundle)
        {
            // On a terminal one line is redrawn; in a log each bundle is a line of its own.
            err << (progressOnTerminal ? "\r\x1b[K" : "") << "building " << build.PackageName << " "
                << build.PackageVersion << ": " << done << "/" << total << " " << bundle
                << (progressOnTerminal && done < total ? "" : "\n") << std::flush;
        };
        const Assets::PackageManifest manifest = Assets::PackageBuilder::Build(build);
        // Adds up the file sizes of the bundles in the manifest, in 64 bits so that packages
        // beyond 4 GiB are counted correctly.
        std::uint64_t bytes = 0;
        for (const Assets::PackageBundle& bundle : manifest.Bundles)
        {
            bytes += bundle.FileSize;
        }
        out << "built " << manifest.PackageName << " " << manifest.PackageVersion << ": "
            << manifest.Bundles.size() << " bundles, " << manifest.Assets.size() << " assets, " << bytes
            << " bytes in " << build.OutputFolder << "\n";
        return 0;
    }
    catch (const std::exception& e)
    {
        err << "vyr-content: " << e.what() << "\n";
        return 1;
    }
}

// Returns 2 for bad arguments and 1 when a key cannot be made or written, which includes a private
// key file that already exists.
int MakeKeyPair(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const std::optional<Options> options = Parse(KeygenCommand, arguments, err);
    if (!options)
    {
        err << "run vyr-content --help for the options\n";
        return 2;
    }
    try
    {
        CodeSigning::WriteKeyPair(options->values.at("--private"), options->values.at("--public"));
        out << "wrote a code signing key pair: the private key " << options->values.at("--private")
            << ", the public key " << options->values.at("--public") << "\n";
        return 0;
    }
    catch (const std::exception& e)
    {
        err << "vyr-content: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int RunContentTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   bool progressOnTerminal)
{
    // Running the tool with no command is a mistake, so the usage goes to `err` with status 2;
    // when help is asked for, it goes to `out` with status 0.
    if (arguments.empty())
    {
        err << Usage;
        return 2;
    }
    const std::string& command = arguments.front();
    if (command == "help" || command == "--help" || command == "-h")
    {
        out << Usage;
        return 0;
    }
    if (command == "package")
    {
        // Help counts only as the sole argument after the command. In "package --plain --help" it
        // reaches Parse, which reports it as an unknown option.
        if (arguments.size() == 2 && (arguments[1] == "--help" || arguments[1] == "-h"))
        {
            out << Usage;
            return 0;
        }
        // The command name stays in the list, since Parse skips the first element.
        return BuildPackage(arguments, out, err, progressOnTerminal);
    }
    if (command == "keygen")
    {
        if (arguments.size() == 2 && (arguments[1] == "--help" || arguments[1] == "-h"))
        {
            out << Usage;
            return 0;
        }
        return MakeKeyPair(arguments, out, err);
    }
    err << "vyr-content: unknown command " << command << "\n"
        << "run vyr-content --help for the commands\n";
    return 2;
}

}  // namespace Vyr::Tools
