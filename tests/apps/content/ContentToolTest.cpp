/*
 * Runs the content tool inside the test process and checks its exit status, its two text streams
 * and the files it leaves in a temporary folder. The packaging tests read the written manifest
 * back and follow it from asset to bundle to stored bytes. The signing tests build with a freshly
 * made key pair, then hand the packaged digest list and its signature to `CodeDigestCheck`.
 * Failures are tables of arguments, status and message fragment, followed by checks that no
 * version file was left. Each test has a folder of its own, so nothing passes from one to the
 * next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/content/ContentCommands.h"
#include "core/errors/Exception.h"
#include "host/assets/PackageManifest.h"
#include "host/assets/PackageStorage.h"
#include "host/engine/AssetBundle.h"
#include "host/engine/TextAsset.h"
#include "loader/code/CodeDigestCheck.h"
#include "loader/code/CodeDigestList.h"
#include "loader/code/CodeSignature.h"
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

// What one call left behind. The two streams stay apart because the tests expect results and help
// on one, progress and errors on the other.
struct ToolRun
{
    int Status;
    std::string Out;
    std::string Err;
};

// Calls the tool's function directly instead of starting a process. The arguments begin at the
// command, without a program name, so an empty list means that no command was given.
ToolRun Tool(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunContentTool(arguments, out, err, false);
    return {status, out.str(), err.str()};
}

// Builds the same source twice, as version 3 into `out` and as version 4 with --plain into
// `plain`, so that both values of the manifest's encrypted flag are seen.
TEST(ContentToolTest, BuildsAPackageWithPrefixedBundlesAndAProgressLine)
{
    const TempFolder folder;
    Testing::WriteSampleSource(folder.Path() / "source");
    // The keys are bundle names: `aot` is the bundle that holds System.dll, and `logo.png` is a
    // bundle named after its one file.
    WriteTextFile(folder / "tags.json", R"({"aot": ["code"], "logo.png": ["ui", "start"]})");
    const ToolRun run = Tool({"package", "--source", folder / "source", "--name", "Base", "--version", "3",
                              "--out", folder / "out", "--tags", folder / "tags.json"});
    // ASSERT ends the test here on failure, because the reads below need the files of a finished
    // build; the tool's own error text becomes the message.
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("built Base 3: 3 bundles, 4 assets"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("building Base 3: 3/3 logo.png\n"), std::string::npos) << run.Err;

    // The version file has no number in its name. Its content, 3, completes the names of the other
    // two files, Base_3.json and Base_3.hash.
    EXPECT_EQ(ReadTextFile(folder.Path() / "out/Base.version"), "3");
    const std::string json = ReadTextFile(folder.Path() / "out/Base_3.json");
    const Assets::PackageManifest manifest = Assets::PackageManifest::FromJson(json);
    // The hash is taken over the manifest's text exactly as stored, so the same JSON with other
    // spacing would not match.
    EXPECT_EQ(ReadTextFile(folder.Path() / "out/Base_3.hash"), Assets::Md5Hex(json));
    const Assets::PackageBundle& logo = *manifest.FindBundle("logo.png");
    EXPECT_EQ(logo.Tags, (std::vector<std::string>{"ui", "start"}));
    EXPECT_TRUE(logo.Encrypted);
    const std::string stored = ReadTextFile(folder.Path() / "out" / logo.FileName());
    // The manifest gives the size of the stored file, with the ten bytes in front counted.
    EXPECT_EQ(stored.size(), logo.FileSize);
    // The count constructor is needed: a literal of zero bytes would end at its first one. The
    // bundle's marker follows at offset 10 and fills bytes 10 to 17.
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

// Status 2 goes with arguments the tool cannot use, status 1 with a command it understood but
// could not carry out.
TEST(ContentToolTest, HelpAndClearErrors)
{
    const TempFolder folder;
    Testing::WriteSampleSource(folder.Path() / "source");
    // The same file name in two folders. Assets are looked up by bare name, so the two collide
    // although their folders differ.
    WriteTextFile(folder.Path() / "twice/a/x.txt", "1");
    WriteTextFile(folder.Path() / "twice/b/x.txt", "2");
    // Readable JSON whose key matches no bundle, which keeps this failure apart from that of a tag
    // map that cannot be read.
    WriteTextFile(folder / "badtags.json", R"({"nothere": ["x"]})");

    EXPECT_EQ(Tool({"--help"}).Status, 0);
    // Help that was asked for goes to the output stream with status 0; the first row below gets
    // the usage on the error stream with status 2, because no command was given.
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
    // Messages are fragments searched for in the error text, so the rows can leave out paths,
    // which change with the temporary folder.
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
        // EXPECT lets the loop go on, so one wrong row does not hide the rows after it.
        EXPECT_EQ(run.Status, c.status) << c.message;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "out/B.version"));  // no failed build announces a version
}

/// The bytes of the asset `name` of a package built with --plain in `out`.
std::string PlainAsset(const fs::path& out, const Assets::PackageManifest& manifest, const std::string& name)
{
    // Goes from the asset's name to its bundle through the manifest, then searches the opened
    // bundle by name again. A name missing at either step fails the test and yields an empty
    // string.
    const Assets::PackageAsset* asset = manifest.FindAsset(name);
    if (asset == nullptr)
    {
        // Records the failure without leaving the function; a fatal ASSERT cannot be used here
        // because the function returns a value.
        ADD_FAILURE() << "no asset " << name;
        return {};
    }
    const auto bundle =
        Engine::AssetBundle::LoadFromFile(out / manifest.FindBundle(asset->BundleName)->FileName());
    for (const auto& object : bundle->LoadAllAssets())
    {
        if (object->Name() == name)
        {
            // The asset asked for has to be a `TextAsset`, so a texture such as logo.png must not
            // be requested through this function.
            const std::span<const std::byte> bytes =
                std::dynamic_pointer_cast<Engine::TextAsset>(object)->Bytes();
            // Copies by length, so zero bytes do not cut the text short, and the result no longer
            // depends on the bundle, which goes away on return.
            return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
        }
    }
    ADD_FAILURE() << "no asset " << name << " in its bundle";
    return {};
}

// A view, not a copy, so the string has to outlive it. A temporary, as in
// `Bytes(PlainAsset(...))`, lives to the end of the full expression and so through the call it is
// passed to.
std::span<const std::byte> Bytes(const std::string& text)
{
    return std::as_bytes(std::span(text));
}

/// A package source with hot-update code: both modules at the top, metadata files in "aot".
void WriteCodeSource(const fs::path& folder)
{
    // The contents of the two modules are plain text, which is enough because nothing here loads
    // them as code.
    Testing::WriteSampleSource(folder);
    WriteTextFile(folder / "HotDll_Model.dll", "model bytes");
    WriteTextFile(folder / "HotDll_Hotfix.dll", "hotfix bytes");
}

// The second run names the existing private key but a new public path, so a public file written
// before the refusal would show.
TEST(ContentToolTest, MakesAKeyPairWithAPrivateKeyForItsOwnerOnlyAndNeverReplacesOne)
{
    const TempFolder folder;
    const ToolRun run =
        Tool({"keygen", "--private", folder / "keys/code.pem", "--public", folder / "keys/code.pub"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string privateKey = ReadTextFile(folder.Path() / "keys/code.pem");
    // Deriving the public key again from the private one proves that the two files belong
    // together, not just that both exist.
    EXPECT_EQ(ReadTextFile(folder.Path() / "keys/code.pub"), CodeSignature::PublicKeyOf(privateKey));
    // The mask keeps the nine read, write and execute bits. They have to equal 0600, so a single
    // bit for group or others fails the comparison.
    EXPECT_EQ(fs::status(folder.Path() / "keys/code.pem").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const ToolRun again =
        Tool({"keygen", "--private", folder / "keys/code.pem", "--public", folder / "keys/other.pub"});
    EXPECT_EQ(again.Status, 1);
    EXPECT_NE(again.Err.find("will not replace the private key"), std::string::npos) << again.Err;
    EXPECT_EQ(ReadTextFile(folder.Path() / "keys/code.pem"), privateKey);
    EXPECT_FALSE(fs::exists(folder.Path() / "keys/other.pub"));
}

// Plays both sides: the tool signs with the private key, then the check verifies with the public
// one. The same list and signature are accepted for version 3 and refused for version 4, so they
// cannot be carried over to another version.
TEST(ContentToolTest, SignsTheHotUpdateCodeOfAPackageForItsVersion)
{
    const TempFolder folder;
    WriteCodeSource(folder.Path() / "source");
    ASSERT_EQ(Tool({"keygen", "--private", folder / "code.pem", "--public", folder / "code.pub"}).Status, 0);
    const ToolRun run = Tool({"package", "--source", folder / "source", "--name", "Base", "--version", "3",
                              "--out", folder / "out", "--plain", "--code-key", folder / "code.pem"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_FALSE(fs::exists(folder.Path() / "out/.sign-Base"));
    // The caller's source has to stay as it was, so the generated list may turn up in the package
    // but not here.
    EXPECT_FALSE(fs::exists(folder.Path() / "source" / CodeDigestList::Location));

    const auto manifest = Assets::PackageManifest::FromJson(ReadTextFile(folder.Path() / "out/Base_3.json"));
    const fs::path out = folder.Path() / "out";
    // The list and its signature are ordinary assets of the package and are read like the others.
    const std::string list = PlainAsset(out, manifest, std::string(CodeDigestList::Location));
    const std::string signature = PlainAsset(out, manifest, std::string(CodeDigestList::SignatureLocation));
    // `list` and `signature` are named strings so that the views passed here stay valid for as
    // long as `check` is used.
    const CodeDigestCheck check(ReadTextFile(folder.Path() / "code.pub"), Bytes(list), Bytes(signature), "3");
    ASSERT_EQ(check.Failure(), "");
    // Every .dll of the package is listed, whatever bundle it is in; nothing else is.
    for (const char* name : {"HotDll_Model.dll", "HotDll_Hotfix.dll", "mscorlib.dll", "System.dll"})
    {
        EXPECT_NO_THROW(check.Check(name, Bytes(PlainAsset(out, manifest, name)))) << name;
    }
    // A packaged file that is not in the list makes the check throw, so a file left out of signing
    // cannot go unnoticed.
    EXPECT_THROW(check.Check("config.txt", Bytes(PlainAsset(out, manifest, "config.txt"))),
                 Vyr::InvalidOperationException);
    EXPECT_NE(CodeDigestCheck(ReadTextFile(folder.Path() / "code.pub"), Bytes(list), Bytes(signature), "4")
                  .Failure(),
              "");
}

TEST(ContentToolTest, CodeSigningErrorsAreClearAndAnnounceNoVersion)
{
    const TempFolder folder;
    WriteCodeSource(folder.Path() / "source");
    Testing::WriteSampleSource(folder.Path() / "nocode");
    // One of the two modules only, so the error has to name the other.
    WriteTextFile(folder.Path() / "nocode/HotDll_Model.dll", "model bytes");
    WriteCodeSource(folder.Path() / "listed");
    // Takes the place of the generated list; the build has to stop instead of overwriting it or
    // packaging a list it did not make.
    WriteTextFile(folder.Path() / "listed" / CodeDigestList::Location, "{}");
    WriteTextFile(folder.Path() / "notakey.pem", "not a key");
    ASSERT_EQ(Tool({"keygen", "--private", folder / "code.pem", "--public", folder / "code.pub"}).Status, 0);

    struct Case
    {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // The rows built with this differ in source and key alone, so a failure has to come from one
    // of those two.
    const auto package = [&](const std::string& source, const std::string& key)
    {
        return std::vector<std::string>{"package", "--source", source,         "--name",     "B", "--version",
                                        "1",       "--out",    folder / "out", "--code-key", key};
    };
    // For the file that is not a key only the tool's own prefix is expected, which leaves the
    // wording of the reason open.
    for (const Case& c : std::vector<Case>{
             {package(folder / "nocode", folder / "code.pem"), 1,
              "the source has no HotDll_Hotfix.dll to sign"},
             {package(folder / "source", folder / "missing.pem"), 1, "cannot read the code signing key"},
             {package(folder / "source", folder / "notakey.pem"), 1, "vyr-content: "},
             {package(folder / "listed", folder / "code.pem"), 1,
              "the source already holds CodeDigestList.json"},
             {{"keygen", "--private", folder / "k.pem"}, 2, "keygen needs --public"},
             {{"keygen", "--private", folder / "k.pem", "--public", folder / "k.pub", "--plain"},
              2,
              "unknown option --plain"},
         })
    {
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.Status, c.status) << c.message;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    }
    // The package rows share one output folder, so a single look after the loop covers them all.
    EXPECT_FALSE(fs::exists(folder.Path() / "out/B.version"));
    EXPECT_FALSE(fs::exists(folder.Path() / "out/.sign-B"));
    // Both keygen rows name this file, so it also shows that the arguments are checked before a
    // key is written.
    EXPECT_FALSE(fs::exists(folder.Path() / "k.pem"));
}

}  // namespace
}  // namespace Vyr::Tools
