/*
 * Runs the folder helpers on a small real tree that is built anew for each test: listing,
 * emptying, copying and renaming extensions. Each file holds its own relative path as content, so
 * a test can tell from the text which source file ended up where. Copy targets lie beside the tree
 * in the same temporary folder, except where a target inside the tree is the point of the test.
 * Missing source folders are accepted quietly by the helpers that are tried with one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/errors/Exception.h"
#include "core/io/FileHelper.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace Vyr
{
namespace
{

using Testing::ReadTextFile;
using Testing::TempFolder;
using Testing::WriteTextFile;

class FileHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "b.txt" is written before "a.txt", so a listing in order of creation would not pass the
        // order test.
        for (const char* file : {"b.txt", "a.txt", "c.log", "sub/d.txt", "sub/deep/e.txt", "other/f.txt"})
        {
            WriteTextFile(Root() / file, file);
        }
    }

    // One level below the temporary folder, which leaves room for siblings such as "copy" and
    // "rootx" that are cleaned up with it.
    [[nodiscard]] fs::path Root() const { return folder_.Path() / "root"; }
    [[nodiscard]] std::string At(const std::string& relative) const { return (Root() / relative).string(); }

    TempFolder folder_;
};

TEST_F(FileHelperTest, GetAllFilesListsFolderFirstThenSubFoldersDepthFirst)
{
    EXPECT_EQ(FileHelper::GetAllFiles(Root().string(), "*.txt"),
              (std::vector<std::string>{At("a.txt"), At("b.txt"), At("other/f.txt"), At("sub/d.txt"),
                                        At("sub/deep/e.txt")}));
    // This overload appends: "kept" has to stay in front of the files found. The "?" stands for
    // one character, which "d" and "e" both satisfy.
    std::vector<std::string> files{"kept"};
    FileHelper::GetAllFiles(files, At("sub"), "?.txt");
    EXPECT_EQ(files, (std::vector<std::string>{"kept", At("sub/d.txt"), At("sub/deep/e.txt")}));
    EXPECT_EQ(FileHelper::GetAllFiles(Root().string()).size(), 6U);
}

TEST_F(FileHelperTest, CleanDirectoryEmptiesButKeepsTheFolder)
{
    FileHelper::CleanDirectory(Root().string());
    EXPECT_TRUE(fs::is_directory(Root()));
    EXPECT_TRUE(fs::is_empty(Root()));
    EXPECT_NO_THROW(FileHelper::CleanDirectory(At("missing")));
}

TEST_F(FileHelperTest, CopyDirectoryCopiesTheTreeOverExistingFiles)
{
    const fs::path target = folder_.Path() / "copy";
    // The target already holds one file that the source also has and one it lacks. The first is
    // overwritten, and the second must survive, since a copy merges and does not mirror.
    WriteTextFile(target / "a.txt", "old");
    WriteTextFile(target / "own.txt", "own");
    FileHelper::CopyDirectory(Root().string(), target.string());
    EXPECT_EQ(ReadTextFile(target / "a.txt"), "a.txt");
    EXPECT_EQ(ReadTextFile(target / "sub/deep/e.txt"), "sub/deep/e.txt");
    EXPECT_EQ(ReadTextFile(target / "own.txt"), "own");
    EXPECT_NO_THROW(FileHelper::CopyDirectory(At("missing"), (folder_.Path() / "none").string()));
    // With no source there is nothing to copy, and not even an empty target folder may appear.
    EXPECT_FALSE(fs::exists(folder_.Path() / "none"));
}

// A copy that runs out of room fails and leaves the old target file whole, with no temporary
// beside it, where copying in place left a torn mixture of old and new.
TEST_F(FileHelperTest, CopyDirectoryThatRunsOutOfRoomKeepsTheOldFiles)
{
    const std::string fresh(500000, 'n');
    const std::string previous(300000, 'o');
    WriteTextFile(Root() / "sub" / "big.bin", fresh);
    const fs::path target = folder_.Path() / "copy";
    WriteTextFile(target / "sub" / "big.bin", previous);
    {
        // The limit lies between the two sizes: the old 300000 bytes fit, the new 500000 do not,
        // so the copy breaks off inside big.bin. It ends with this block, which lets the later
        // copy succeed.
        const Testing::FileSizeLimit full(400000);
        EXPECT_ANY_THROW(FileHelper::CopyDirectory(Root().string(), target.string()));
    }
    EXPECT_EQ(fs::file_size(target / "sub" / "big.bin"), previous.size());
    // Compared inside EXPECT_TRUE so that a failure does not print hundreds of thousands of
    // characters.
    EXPECT_TRUE(ReadTextFile(target / "sub" / "big.bin") == previous);
    for (const auto& entry : fs::recursive_directory_iterator(target))
    {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }

    FileHelper::CopyDirectory(Root().string(), target.string());
    EXPECT_TRUE(ReadTextFile(target / "sub" / "big.bin") == fresh);
}

TEST_F(FileHelperTest, CopyDirectoryKeepsTheSourcesPermissions)
{
    // The execute bit is one that a newly created file does not normally get, so it arrives only
    // if the copy carries the mode over.
    fs::permissions(Root() / "a.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    const fs::path target = folder_.Path() / "copy";
    FileHelper::CopyDirectory(Root().string(), target.string());
    EXPECT_EQ(fs::status(target / "a.txt").permissions(), fs::status(Root() / "a.txt").permissions());
}

TEST_F(FileHelperTest, CopyDirectoryRefusesAChildTargetByWholeComponents)
{
    // These cover a plain child, a child spelled in other case, the folder itself and a path that
    // needs its ".." resolved. Copying into any of them would have the copy walk into its own
    // output.
    for (const std::string& child : {At("sub/inner"), At("SUB/inner"), At("."), At("sub/../sub/x")})
    {
        try
        {
            FileHelper::CopyDirectory(Root().string(), child);
            // ADD_FAILURE records the miss and goes on, so the remaining targets are still tried.
            ADD_FAILURE() << child;
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), "父目录不能拷贝到子目录！");
        }
    }
    EXPECT_FALSE(fs::exists(At("sub/inner")));

    // "rootx" starts with the text "root" but is not inside it.
    FileHelper::CopyDirectory(Root().string(), (folder_.Path() / "rootx").string());
    EXPECT_EQ(ReadTextFile(folder_.Path() / "rootx" / "c.log"), "c.log");
}

TEST_F(FileHelperTest, ReplaceExtensionNameChangesOnlyTheEnding)
{
    // Names that hold ".txt" twice show that just the ending is replaced: "x.txt.txt" becomes
    // "x.txt.md", where replacing each match would give "x.md.md".
    WriteTextFile(Root() / "x.txt.txt", "double");
    WriteTextFile(Root() / "my.txtfile.txt", "inner");
    FileHelper::ReplaceExtensionName(Root().string(), ".txt", ".md");
    EXPECT_EQ(ReadTextFile(Root() / "x.txt.md"), "double");
    EXPECT_EQ(ReadTextFile(Root() / "my.txtfile.md"), "inner");
    EXPECT_EQ(ReadTextFile(Root() / "sub/deep/e.md"), "sub/deep/e.txt");
    EXPECT_TRUE(fs::exists(Root() / "c.log"));
    EXPECT_FALSE(fs::exists(Root() / "a.txt"));
    EXPECT_NO_THROW(FileHelper::ReplaceExtensionName(At("missing"), ".a", ".b"));
}

}  // namespace
}  // namespace Vyr
