#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/errors/Exception.h"
#include "core/text/Format.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/FileVerifyResult.h"
#include "loader/archives/ResourceRoots.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/web/DownloadResumeRecord.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Testing::ReadTextFile;
using Testing::WriteTextFile;

class ArchiveFilesTest : public ::testing::Test
{
protected:
    Testing::TestApplication application_;
};

TEST_F(ArchiveFilesTest, ArchivesLieInZipDirOfTheCacheRootThatHoldsAppResVer)
{
    EXPECT_EQ(ResourceRoots::CacheRoot(), PackageVerHelper::AssetCacheRoot());
    EXPECT_EQ(ArchiveFiles::Directory(), application_ / "PersistentData/AssetCache/ZipDir");
    ZipFileInfo record;
    record.Name = "res_9.zip";
    EXPECT_EQ(ArchiveFiles::PathOf(record), application_ / "PersistentData/AssetCache/ZipDir/res_9.zip");
    EXPECT_EQ(ArchiveFiles::TemporaryPathOf(ArchiveFiles::PathOf(record)),
              application_ / "PersistentData/AssetCache/ZipDir/res_9.zip.tmp");
}

TEST_F(ArchiveFilesTest, OnlyAPlainFileNameNamesAnArchive)
{
    const struct
    {
        std::string name;
        bool plain;
    } cases[] = {
        {"res_9.zip", true},
        {"a..b.zip", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../evil.zip", false},
        {"sub/a.zip", false},
        {"/etc/passwd", false},
        {"..\\evil.zip", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(ArchiveFiles::IsPlainFileName(entry.name), entry.plain);
        ZipFileInfo record;
        record.Name = entry.name;
        if (entry.plain)
        {
            EXPECT_EQ(fs::path(ArchiveFiles::PathOf(record)).parent_path(),
                      fs::path(ArchiveFiles::Directory()));
        }
        else
        {
            EXPECT_THROW((void)ArchiveFiles::PathOf(record), ArgumentException);
        }
    }
    EXPECT_THROW((void)ArchiveFiles::PathOf(ZipFileInfo{}), ArgumentException) << "a record without a name";
}

TEST_F(ArchiveFilesTest, DeletingAnArchiveTakesItsResumeRecordAlong)
{
    const std::string path = ArchiveFiles::Directory() + "/a.zip";
    WriteTextFile(path, "partial");
    const DownloadResumeRecord record{DownloadResumeRecord::ValidatorKind::ETag, "\"tag\"", 100};
    record.Save(path);
    WriteTextFile(ArchiveFiles::Directory() + "/b.zip", "other");
    ArchiveFiles::Delete(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(DownloadResumeRecord::PathFor(path)));
    EXPECT_EQ(ReadTextFile(ArchiveFiles::Directory() + "/b.zip"), "other");
    EXPECT_NO_THROW(ArchiveFiles::Delete(path)) << "nothing left to delete";
}

TEST_F(ArchiveFilesTest, TheCacheRootIsDeletedWithEverythingInIt)
{
    const std::string root = ResourceRoots::CacheRoot();
    WriteTextFile(root + "/AppResVer", "12");
    WriteTextFile(root + "/BasePackage/bundles/x.bundle", "bundle");
    WriteTextFile(application_ / "PersistentData/prefs.keep", "kept");
    ResourceRoots::DeleteFolderInStorage(root);
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(ReadTextFile(application_ / "PersistentData/prefs.keep"), "kept");
    EXPECT_NO_THROW(ResourceRoots::DeleteFolderInStorage(root)) << "a folder that is not there";
}

TEST_F(ArchiveFilesTest, ADeleteAimedOutsideTheApplicationsStorageIsRefused)
{
    const Testing::TempFolder outside;
    WriteTextFile(outside / "victim/data.txt", "precious");
    const std::string storage = application_ / "PersistentData";
    WriteTextFile(storage + "/prefs.keep", "kept");
    fs::create_directories(storage + "/AssetCache");
    fs::create_symlink(outside / "victim", storage + "/linked");
    const struct
    {
        const char* what;
        std::string folder;
    } cases[] = {
        {"empty", ""},
        {"relative", "PersistentData/AssetCache"},
        {"the root", "/"},
        {"outside", outside / "victim"},
        {"the storage itself", storage},
        {"out through ..", storage + "/AssetCache/../.."},
        {"a link to outside", storage + "/linked"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        EXPECT_THROW(ResourceRoots::DeleteFolderInStorage(entry.folder), ArgumentException);
    }
    EXPECT_EQ(ReadTextFile(outside / "victim/data.txt"), "precious");
    EXPECT_EQ(ReadTextFile(storage + "/prefs.keep"), "kept");
    EXPECT_TRUE(fs::is_directory(storage + "/AssetCache"));
}

TEST(FileVerifyResultTest, TheVerifiersAnswersKeepTheirMeaningAndAreLoggedByName)
{
    const struct
    {
        Assets::VerifyResult verifier;
        FileVerifyResult code;
        int value;
        const char* name;
    } cases[] = {
        {Assets::VerifyResult::Succeed, FileVerifyResult::Succeed, 1, "Succeed"},
        {Assets::VerifyResult::FileCrcError, FileVerifyResult::FileCrcError, -1, "FileCrcError"},
        {Assets::VerifyResult::FileOverflow, FileVerifyResult::FileOverflow, -2, "FileOverflow"},
        {Assets::VerifyResult::FileNotComplete, FileVerifyResult::FileNotComplete, -3, "FileNotComplete"},
        {Assets::VerifyResult::FileNotExisted, FileVerifyResult::DataFileNotExisted, -4,
         "DataFileNotExisted"},
        {Assets::VerifyResult::Exception, FileVerifyResult::Exception, -7, "Exception"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(ToFileVerifyResult(entry.verifier), entry.code);
        EXPECT_EQ(static_cast<int>(entry.code), entry.value);
        EXPECT_EQ(Format("{0}", entry.code), entry.name);
    }
    EXPECT_EQ(Format("{0}", FileVerifyResult::None), "None");
    EXPECT_EQ(Format("{0}", FileVerifyResult::InfoFileNotExisted), "InfoFileNotExisted");
    EXPECT_EQ(Format("{0}", FileVerifyResult::CacheNotFound), "CacheNotFound");
}

}  // namespace
}  // namespace Vyr::Client
