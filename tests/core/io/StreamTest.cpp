/*
 * Exercises the stream contract first in memory and then on disk: offsets and counts, seeking, end
 * of data, and which exception each misuse raises. Reads and writes share one position, so the
 * tests move it back before reading what they wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/errors/Exception.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"
#include "tests/support/TempFolder.h"

namespace Vyr
{
namespace
{

TEST(StreamTest, MemoryStreamWritesReadsAndSeeks)
{
    MemoryStream stream;
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
    stream.Write(bytes, 1, 3);
    EXPECT_EQ(stream.Length(), 3);
    EXPECT_EQ(stream.ToArray(), (std::vector<std::uint8_t>{2, 3, 4}));

    // Two before the end of three bytes is position 1. Three bytes are asked for but two remain,
    // so 3 and 4 land at out[1] and out[2] and the other elements stay 0.
    stream.Seek(-2, SeekOrigin::End);
    std::vector<std::uint8_t> out(4, 0);
    EXPECT_EQ(stream.Read(out, 1, 3), 2);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 3, 4, 0}));
    EXPECT_EQ(stream.Read(out), 0);
    EXPECT_EQ(stream.ReadByte(), -1);

    // Offset 2 plus count 3 is 5, beyond the buffer's four elements. This throws even though the
    // stream has no data left to deliver.
    EXPECT_THROW(stream.Read(out, 2, 3), ArgumentException);
    EXPECT_THROW(stream.Seek(-1, SeekOrigin::Begin), IOException);
}

TEST(StreamTest, WritingPastTheEndFillsTheGapWithZeros)
{
    MemoryStream stream;
    stream.SetPosition(3);
    stream.WriteByte(9);
    EXPECT_EQ(stream.ToArray(), (std::vector<std::uint8_t>{0, 0, 0, 9}));
    // Cutting the length to 2 also pulls the position back from 4, so it never points past the new
    // end.
    stream.SetLength(2);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(stream.ToArray(), (std::vector<std::uint8_t>{0, 0}));
}

TEST(StreamTest, FileStreamRoundTripAndErrors)
{
    const Testing::TempFolder folder;
    const auto path = folder.Path() / "stream-test.bin";
    {
        FileStream file(path.string(), FileMode::CreateNew);
        const std::vector<std::uint8_t> bytes{7, 8, 9};
        file.Write(bytes);
        EXPECT_EQ(file.Length(), 3);
        file.SetPosition(1);
        EXPECT_EQ(file.ReadByte(), 8);
    }
    // CreateNew refuses a file that exists, and the earlier block has closed it by now.
    EXPECT_THROW(FileStream(path.string(), FileMode::CreateNew), IOException);
    {
        FileStream append(path.string(), FileMode::Append);
        append.WriteByte(10);
        EXPECT_FALSE(append.CanRead());
    }
    // Opened anew, so the position is 0 and CopyTo delivers the appended 10 along with the first
    // three bytes.
    FileStream file(path.string(), FileMode::Open, FileAccess::Read);
    MemoryStream copy;
    file.CopyTo(copy);
    EXPECT_EQ(copy.ToArray(), (std::vector<std::uint8_t>{7, 8, 9, 10}));
    file.Close();
    EXPECT_THROW((void)file.Length(), ObjectDisposedException);
    std::filesystem::remove(path);
    EXPECT_THROW(FileStream(path.string(), FileMode::Open), IOException);
}

}  // namespace
}  // namespace Vyr
