#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/content/ContentCommands.h"
#include "host/assets/PackageManifest.h"
#include "host/assets/PackageStorage.h"
#include "tests/host/assets/AssetTestPackages.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Tools
{
namespace
{

namespace fs = std::filesystem;
using Testing::ReadTextFile;
using Testing::TempFolder;
using Testing::WriteTextFile;

struct ToolRun
{
    int Status;
    std::string Out;
    std::string Err;
};

ToolRun Tool(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunContentTool(arguments, out, err, false);
    return {status, out.str(), err.str()};
}

TEST(ContentToolTest, BuildsAPackageWithPrefixedBundlesAndAProgressLine)
{
    const TempFolder folder;
    Testing::WriteSampleSource(folder.Path() / "source");
    WriteTextFile(folder / "tags.json", R"({"aot": ["code"], "logo.png": ["ui", "start"]})");
    const ToolRun run = Tool({"package", "--source", folder / "source", "--name", "Base", "--version", "3",
                              "--out", folder / "out", "--tags", folder / "tags.json"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("built Base 3: 3 bundles, 4 assets"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("building Base 3: 3/3 logo.png\n"), std::string::npos) << run.Err;

    EXPECT_EQ(ReadTextFile(folder.Path() / "out/Base.version"), "3");
    const std::string json = ReadTextFile(folder.Path() / "out/Base_3.json");
    const Assets::PackageManifest manifest = Assets::PackageManifest::FromJson(json);
    EXPECT_EQ(ReadTextFile(folder.Path() / "out/Base_3.hash"), Assets::Md5Hex(json));
    const Assets::PackageBundle& logo = *manifest.FindBundle("logo.png");
    EXPECT_EQ(logo.Tags, (std::vector<std::string>{"ui", "start"}));
    EXPECT_TRUE(logo.Encrypted);
    const std::string stored = ReadTextFile(folder.Path() / "out" / logo.FileName());
    EXPECT_EQ(stored.size(), logo.FileSize);
    EXPECT_EQ(stored.substr(0, 10), std::string(10, '\0'));
    EXPECT_EQ(stored.substr(10, 8), "VYRBNDL1");
    EXPECT_EQ(manifest.FindAsset("System.dll")->BundleName, "aot");
    EXPECT_EQ(manifest.FindAsset("logo.png")->Kind, Assets::AssetKind::Texture2D);
    EXPECT_FALSE(fs::exists(folder.Path() / "out/.build-Base"));

    const ToolRun plain = Tool({"package", "--source", folder / "source", "--name", "Base", "--version", "4",
                                "--out", folder / "plain", "--plain"});
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    EXPECT_FALSE(Assets::PackageManifest::FromJson(ReadTextFile(folder.Path() / "plain/Base_4.json"))
                     .Bundles.front()
                     .Encrypted);
}

TEST(ContentToolTest, HelpAndClearErrors)
{
    const TempFolder folder;
    Testing::WriteSampleSource(folder.Path() / "source");
    WriteTextFile(folder.Path() / "twice/a/x.txt", "1");
    WriteTextFile(folder.Path() / "twice/b/x.txt", "2");
    WriteTextFile(folder / "badtags.json", R"({"nothere": ["x"]})");

    EXPECT_EQ(Tool({"--help"}).Status, 0);
    EXPECT_NE(Tool({"--help"}).Out.find("vyr-content package --source DIR"), std::string::npos);
    EXPECT_EQ(Tool({"package", "--help"}).Status, 0);

    struct Case
    {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const std::string source = folder / "source";
    const std::string out = folder / "out";
    for (const Case& c : std::vector<Case>{
             {{}, 2, "usage:"},
             {{"frobnicate"}, 2, "unknown command frobnicate"},
             {{"package", "--source", source}, 2, "package needs --name"},
             {{"package", "--source", source, "--name"}, 2, "--name needs a value"},
             {{"package", "--bogus", "1"}, 2, "unknown option --bogus"},
             {{"package", "--source", source, "--name", "B/x", "--version", "1", "--out", out},
              1,
              "package name"},
             {{"package", "--source", folder / "none", "--name", "B", "--version", "1", "--out", out},
              1,
              "does not exist"},
             {{"package", "--source", folder / "twice", "--name", "B", "--version", "1", "--out", out},
              1,
              "two files are named x.txt"},
             {{"package", "--source", source, "--name", "B", "--version", "1", "--out", out, "--tags",
               folder / "badtags.json"},
              1,
              "names nothere"},
             {{"package", "--source", source, "--name", "B", "--version", "1", "--out", out, "--tags",
               folder / "missing.json"},
              1,
              "cannot read the tag map"},
         })
    {
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.Status, c.status) << c.message;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "out/B.version"));  // no failed build announces a version
}

}  // namespace
}  // namespace Vyr::Tools
