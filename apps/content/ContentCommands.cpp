#include "apps/content/ContentCommands.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

#include "host/assets/PackageBuilder.h"
#include "host/assets/PackageStorage.h"
#include "loader/assets/FileOffsetEncryption.h"

namespace Vyr::Tools
{
namespace
{

constexpr std::string_view Usage = R"(usage: vyr-content <command> [options]

Builds the content that the client downloads from its content servers.

commands:
  package   builds one version of an asset package from a folder
  help      shows this text (also --help, -h)

vyr-content package --source DIR --name NAME --version VERSION --out DIR [--tags FILE] [--plain]
  --source DIR      the package's files: each file at the top is a bundle of its own, each
                    folder at the top one bundle of every file under it; an asset's location is
                    its file name, so file names must be unique
  --name NAME       the package name (letters, digits, '.', '_', '-')
  --version VERSION the package version (same characters)
  --out DIR         where the bundles (named by content hash), the manifest, its hash file and
                    the version file go; bundles of earlier versions in DIR stay and are shared
  --tags FILE       a JSON object of bundle names, each with a list of download tags
  --plain           store bundles without the 10-byte prefix the client expects
)";

struct Options
{
    std::map<std::string, std::string> values;
    bool plain = false;
};

// Parses "--key value" pairs and the "--plain" switch; nullopt (with a message) on anything else.
std::optional<Options> Parse(const std::vector<std::string>& arguments, std::ostream& err)
{
    static const std::vector<std::string> known = {"--source", "--name", "--version", "--out", "--tags"};
    Options options;
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "--plain")
        {
            options.plain = true;
            continue;
        }
        if (std::find(known.begin(), known.end(), argument) == known.end())
        {
            err << "vyr-content: unknown option " << argument << "\n";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))
        {
            err << "vyr-content: " << argument << " needs a value\n";
            return std::nullopt;
        }
        if (!options.values.emplace(argument, arguments[i + 1]).second)
        {
            err << "vyr-content: " << argument << " is given twice\n";
            return std::nullopt;
        }
        ++i;
    }
    for (const char* required : {"--source", "--name", "--version", "--out"})
    {
        if (!options.values.contains(required))
        {
            err << "vyr-content: package needs " << required << "\n";
            return std::nullopt;
        }
    }
    return options;
}

int BuildPackage(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                 bool progressOnTerminal)
{
    const std::optional<Options> options = Parse(arguments, err);
    if (!options)
    {
        err << "run vyr-content --help for the options\n";
        return 2;
    }
    try
    {
        Assets::PackageBuildOptions build;
        build.SourceFolder = options->values.at("--source");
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
        Client::FileOffsetEncryption encryption;
        build.Encryption = options->plain ? nullptr : &encryption;
        build.Progress = [&](std::size_t done, std::size_t total, const std::string& bundle)
        {
            // On a terminal one line is redrawn; in a log each bundle is a line of its own.
            err << (progressOnTerminal ? "\r\x1b[K" : "") << "building " << build.PackageName << " "
                << build.PackageVersion << ": " << done << "/" << total << " " << bundle
                << (progressOnTerminal && done < total ? "" : "\n") << std::flush;
        };
        const Assets::PackageManifest manifest = Assets::PackageBuilder::Build(build);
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

}  // namespace

int RunContentTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   bool progressOnTerminal)
{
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
        if (arguments.size() == 2 && (arguments[1] == "--help" || arguments[1] == "-h"))
        {
            out << Usage;
            return 0;
        }
        return BuildPackage(arguments, out, err, progressOnTerminal);
    }
    err << "vyr-content: unknown command " << command << "\n"
        << "run vyr-content --help for the commands\n";
    return 2;
}

}  // namespace Vyr::Tools
