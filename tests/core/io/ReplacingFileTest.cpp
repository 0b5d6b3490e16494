/*
 * Checks that a file written through ReplacingFile appears at its target in one step. Writes go to
 * a temporary in the meantime, Commit moves it over the target, and leaving the scope without
 * Commit drops it. In both outcomes, and when Commit fails, no temporary may be left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/io/ReplacingFile.h"
#include "tests/support/TempFolder.h"

namespace Vyr
{
namespace
{

using Testing::ReadTextFile;
using Testing::TempFolder;
using Testing::WriteTextFile;

TEST(ReplacingFileTest, TargetChangesOnlyOnCommit)
{
    TempFolder folder;
    const std::string target = folder / "file";
    WriteTextFile(target, "old");
    {
        ReplacingFile file(target);
        file.Stream().Write(std::vector<std::uint8_t>{'n', 'e', 'w'});
        EXPECT_EQ(ReadTextFile(target), "old");
    }
    EXPECT_EQ(ReadTextFile(target), "old") << "dropped without a commit";
    // Counts the folder's entries: one means the target alone is left and the temporary went with
    // the object.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // Both durabilities must give the same visible result.
    for (const auto durability : {ReplacingFile::Durability::Fast, ReplacingFile::Durability::Synced})
    {
        ReplacingFile file(target);
        file.Stream().Write(std::vector<std::uint8_t>{'n', 'e', 'w'});
        file.Commit(durability);
        EXPECT_EQ(ReadTextFile(target), "new");
        EXPECT_FALSE(std::filesystem::exists(file.TemporaryPath()));
    }
}

TEST(ReplacingFileTest, CommitOverAFolderFailsAndCleansUp)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "dir" / "child");
    ReplacingFile file(folder / "dir");
    // A file cannot replace a folder that has content, so the last step of the commit fails.
    EXPECT_THROW(file.Commit(ReplacingFile::Durability::Fast), IOException);
    // Checked while the object still lives, so the failed Commit itself has to remove the
    // temporary, not the destructor.
    EXPECT_FALSE(std::filesystem::exists(file.TemporaryPath()));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "dir" / "child"));
}

TEST(ReplacingFileTest, ItsTemporariesAreToldFromOtherFiles)
{
    TempFolder folder;
    ReplacingFile file(folder / "a.txt");
    EXPECT_TRUE(ReplacingFile::IsTemporaryPath(file.TemporaryPath()));
    EXPECT_FALSE(ReplacingFile::IsTemporaryPath(folder / "a.txt"));
    EXPECT_FALSE(ReplacingFile::IsTemporaryPath("/a.tmp-dir/b.txt")) << "only the name counts";
}

}  // namespace
}  // namespace Vyr
