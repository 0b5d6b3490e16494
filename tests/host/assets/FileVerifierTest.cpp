/*
 * Checks a file on disk against an expected size and CRC-32 and makes sure each kind of mismatch
 * gets its own result. The expected checksums come from memory through CrcOf, so the file reading
 * is tested against an independent path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/compression/Crc32.h"
#include "host/assets/FileVerifier.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Assets
{
namespace
{

using Testing::TempFolder;
using Testing::WriteTextFile;

std::uint32_t CrcOf(const std::string& text)
{
    return Crc32::Compute({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(FileVerifierTest, TellsEachWayAFileCanBeWrong)
{
    const TempFolder folder;
    const std::string content = "bundle bytes";
    WriteTextFile(folder / "whole", content);
    WriteTextFile(folder / "short", content.substr(0, 5));
    WriteTextFile(folder / "long", content + "!");
    // Same 12 bytes in length as the content, with only the last letter changed, so the size check
    // passes and the checksum must catch it.
    WriteTextFile(folder / "other", "bundle bytez");
    // A folder at the path counts as no file, just like a missing name.
    std::filesystem::create_directory(folder / "folder");

    struct Case
    {
        const char* name;
        VerifyResult expected;
    };
    for (const Case& c :
         {Case{"whole", VerifyResult::Succeed}, Case{"short", VerifyResult::FileNotComplete},
          Case{"long", VerifyResult::FileOverflow}, Case{"other", VerifyResult::FileCrcError},
          Case{"missing", VerifyResult::FileNotExisted}, Case{"folder", VerifyResult::FileNotExisted}})
    {
        EXPECT_EQ(FileVerifier::Verify(folder / c.name, content.size(), CrcOf(content)), c.expected)
            << c.name;
    }
}

TEST(FileVerifierTest, EmptyFileAndLargeFileAcrossReadChunks)
{
    const TempFolder folder;
    WriteTextFile(folder / "empty", "");
    // The CRC-32 of no bytes is 0, so an empty file is valid when 0 bytes are expected.
    EXPECT_EQ(FileVerifier::Verify(folder / "empty", 0, 0), VerifyResult::Succeed);

    // An odd size cannot be a multiple of an even chunk size, so the last read is a partial one.
    std::string big(1'000'003, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
    {
        // The first term alone repeats every 256 bytes; the shifted index changes it every 512, so
        // bytes 0 and 512 differ (0 and 1) and chunks read twice or out of order would show.
        big[i] = static_cast<char>((i * 131) ^ (i >> 9));
    }
    WriteTextFile(folder / "big", big);
    EXPECT_EQ(FileVerifier::FileCrc32(folder / "big"), CrcOf(big));
    EXPECT_EQ(FileVerifier::Verify(folder / "big", big.size(), CrcOf(big)), VerifyResult::Succeed);
    EXPECT_EQ(FileVerifier::FileCrc32(folder / "missing"), std::nullopt);
}

TEST(FileVerifierTest, UnreadableFileIsAnException)
{
    // Root ignores file permissions, so the locked file would open and the case could not arise.
    if (::geteuid() == 0)
    {
        GTEST_SKIP() << "root reads every file";
    }
    const TempFolder folder;
    WriteTextFile(folder / "locked", "x");
    // The file exists and its size of 1 is right, so opening it for the checksum is what fails.
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
    EXPECT_EQ(FileVerifier::Verify(folder / "locked", 1, CrcOf("x")), VerifyResult::Exception);
}

}  // namespace
}  // namespace Vyr::Assets
