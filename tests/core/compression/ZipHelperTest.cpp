/*
 * Checks Crc32 against zlib, the zlib-format Compress and Decompress pair, and how ZipHelper packs
 * folders and extracts archives. ZipFixture writes a small source tree into a temporary folder,
 * and round trips compare Tree maps of source and output. Archives with chosen names, sizes or
 * attributes come from BuildRawZip and are extracted from bytes or a stream. ProgressLog records
 * the progress calls, and Outcome turns an extraction into text so that two can be compared. The
 * limit on unpacked size is static state, which the fixture puts back after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/RandomGenerator.h"
#include "core/compression/Crc32.h"
#include "core/compression/ZipHelper.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"
#include "core/logging/Logger.h"
#include "tests/support/FailingStream.h"
#include "tests/support/RawZipWriter.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace Vyr
{
namespace
{

using Testing::BuildRawZip;
using Testing::RawZipEntry;
using Testing::ReadTextFile;
using Testing::TempFolder;
using Testing::WriteTextFile;

[[nodiscard]] std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Random bytes, which deflate can hardly shrink, so compressed sizes stay near the size asked for.
[[nodiscard]] std::vector<std::uint8_t> Noise(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& b : bytes)
    {
        b = static_cast<std::uint8_t>(RandomGenerator::RandomNumber(0, 256));
    }
    return bytes;
}

// Every regular file under `root`, relative, with its content.
[[nodiscard]] std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        // Folders get no key, so trees that differ only in empty folders compare equal.
        if (entry.is_regular_file())
        {
            files[fs::relative(entry.path(), root).string()] = ReadTextFile(entry.path());
        }
    }
    return files;
}

struct ProgressLog
{
    std::vector<std::pair<std::int64_t, std::int64_t>> Calls;
    // The callback holds this, so the log must stay in place for as long as the extraction runs.
    [[nodiscard]] ZipProgress Callback()
    {
        return [this](std::int64_t uncompressed, std::int64_t compressed)
        { Calls.emplace_back(uncompressed, compressed); };
    }
};

TEST(Crc32Test, MatchesZlib)
{
    for (const std::size_t size : {0, 1, 15, 4096, 100001})
    {
        const std::vector<std::uint8_t> bytes = Noise(size);
        const auto expected =
            static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
        EXPECT_EQ(Crc32::Compute(bytes), expected) << size;
        const std::size_t half = size / 2;
        // A checksum continued over the second half must equal the one over the whole. For size 1
        // the first half is empty.
        EXPECT_EQ(Crc32::Update(Crc32::Compute(std::span(bytes).first(half)), std::span(bytes).subspan(half)),
                  expected);
    }
    // The standard CRC-32 check value for these nine digits, a reference that does not rely on the
    // linked zlib.
    EXPECT_EQ(Crc32::Compute(Bytes("123456789")), 0xCBF43926U);
}

TEST(ZipHelperTest, CompressRoundTripsInZlibFormat)
{
    for (const std::vector<std::uint8_t>& input :
         {std::vector<std::uint8_t>{}, Bytes("a"), Noise(70000), std::vector<std::uint8_t>(1 << 20, 'z')})
    {
        const std::vector<std::uint8_t> compressed = ZipHelper::Compress(input);
        ASSERT_GE(compressed.size(), 2U);
        EXPECT_EQ(compressed[0], 0x78);
        EXPECT_EQ(compressed[1], 0xDA) << "level 9 header";
        EXPECT_EQ(ZipHelper::Decompress(compressed), input);
    }
    std::vector<std::uint8_t> framed = Bytes("xx");
    const std::vector<std::uint8_t> compressed = ZipHelper::Compress(Bytes("slice"));
    framed.insert(framed.end(), compressed.begin(), compressed.end());
    framed.push_back('y');
    // Offset 2 skips "xx" and the length stops before 'y', so only the slice is read. A length of
    // 1000 runs past the buffer and is an argument error rather than a format error.
    EXPECT_EQ(ZipHelper::Decompress(framed, 2, static_cast<int>(compressed.size())), Bytes("slice"));
    EXPECT_THROW((void)ZipHelper::Decompress(framed, 2, 1000), ArgumentException);
}

TEST(ZipHelperTest, DecompressRefusesTruncatedOrDamagedInput)
{
    const std::vector<std::uint8_t> compressed = ZipHelper::Compress(Noise(5000));
    // One byte short still holds all the data blocks, since the zlib format ends with a four-byte
    // checksum; the missing end must be noticed all the same.
    EXPECT_THROW((void)ZipHelper::Decompress(std::span(compressed).first(compressed.size() - 1)),
                 FormatException);
    EXPECT_THROW((void)ZipHelper::Decompress(std::span(compressed).first(compressed.size() / 2)),
                 FormatException);
    std::vector<std::uint8_t> damaged = compressed;
    // Damage inside the data may still decode to something, in which case only the closing
    // checksum gives it away.
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_THROW((void)ZipHelper::Decompress(damaged), FormatException);
    EXPECT_THROW((void)ZipHelper::Decompress(std::vector<std::uint8_t>{}), FormatException);
}

class ZipFixture : public ::testing::Test
{
protected:
    // Four files of 3, 50000, 3 and 0 bytes: two folder levels, a hidden name, an empty file and
    // one that compresses well. The progress checks rest on these sizes and on the count of four.
    void SetUp() override
    {
        WriteTextFile(Source() / "top.txt", "top");
        WriteTextFile(Source() / "sub" / "a.bin", std::string(50000, 'a'));
        WriteTextFile(Source() / "sub" / "deeper" / "b.txt", "bee");
        WriteTextFile(Source() / ".hidden", "");
    }

    // The limit is static and outlives the fixture, so a lowered one set by the size test would
    // carry over; this puts back 8 GiB.
    void TearDown() override { ZipHelper::SetMaxUnpackedSize(std::uint64_t{8} << 30U); }

    [[nodiscard]] fs::path Source() const { return folder_.Path() / "source"; }
    [[nodiscard]] std::string Path(const std::string& relative) const { return folder_ / relative; }

private:
    TempFolder folder_;
};

TEST_F(ZipFixture, DirectoryRoundTripsWithProgress)
{
    ASSERT_TRUE(ZipHelper::ZipDirectory(Source().string(), Path("tree.zip")));
    ProgressLog progress;
    ASSERT_TRUE(ZipHelper::UnZip(Path("tree.zip"), Path("out"), true, {}, progress.Callback()));
    EXPECT_EQ(Tree(Path("out")), Tree(Source()));
    // Progress is a running total, so the last of the four calls, one for each file, reports 50006
    // bytes.
    ASSERT_EQ(progress.Calls.size(), 4U);
    EXPECT_EQ(progress.Calls.back().first, 3 + 50000 + 3 + 0);
    EXPECT_LT(progress.Calls.back().second, progress.Calls.back().first) << "compressed bytes come second";
}

TEST_F(ZipFixture, IsCoverDecidesWhetherExistingFilesAreRewritten)
{
    ASSERT_TRUE(ZipHelper::ZipDirectory(Source().string(), Path("tree.zip")));
    ASSERT_TRUE(ZipHelper::UnZip(Path("tree.zip"), Path("out"), false));
    WriteTextFile(fs::path(Path("out")) / "top.txt", "changed");

    ProgressLog kept;
    ASSERT_TRUE(ZipHelper::UnZip(Path("tree.zip"), Path("out"), false, {}, kept.Callback()));
    // All four files exist already, and a skipped file makes no progress call.
    EXPECT_TRUE(kept.Calls.empty());
    EXPECT_EQ(ReadTextFile(Path("out/top.txt")), "changed");

    ProgressLog covered;
    ASSERT_TRUE(ZipHelper::UnZip(Path("tree.zip"), Path("out"), true, {}, covered.Callback()));
    EXPECT_EQ(covered.Calls.size(), 4U);
    EXPECT_EQ(ReadTextFile(Path("out/top.txt")), "top");
}

TEST_F(ZipFixture, FromBytesAndFromStreamAndStreamWriter)
{
    MemoryStream archive;
    archive.Write(Bytes("junk"));  // the writer starts at the stream's position and leaves it open
    EXPECT_EQ(ZipHelper::ZipDirectoryToZipStream(Source().string(), archive), &archive);
    EXPECT_TRUE(archive.CanWrite());
    const std::vector<std::uint8_t> bytes(archive.Bytes().begin() + 4, archive.Bytes().end());

    ASSERT_TRUE(ZipHelper::UnZip(bytes, Path("from-bytes"), true));
    EXPECT_EQ(Tree(Path("from-bytes")), Tree(Source()));

    MemoryStream stream(bytes);
    stream.SetPosition(7);  // extraction rewinds
    ASSERT_TRUE(ZipHelper::UnZip(stream, Path("from-stream"), true));
    EXPECT_EQ(Tree(Path("from-stream")), Tree(Source()));

    MemoryStream unused;
    // A missing folder gives null from one call and false from the other, and neither writes to
    // the stream.
    EXPECT_EQ(ZipHelper::ZipDirectoryToZipStream(Path("missing"), unused), nullptr);
    EXPECT_FALSE(ZipHelper::ZipDirectoryToStream(Path("missing"), unused));
    EXPECT_EQ(unused.Length(), 0);
}

TEST_F(ZipFixture, ZipPicksFileOrFolderAndPasswordsRoundTrip)
{
    ASSERT_TRUE(ZipHelper::Zip((Source() / "top.txt").string(), Path("one.zip"), "pw"));
    EXPECT_THROW(ZipHelper::UnZip(Path("one.zip"), Path("nopw"), true), IOException);
    EXPECT_THROW(ZipHelper::UnZip(Path("one.zip"), Path("badpw"), true, "wrong"), IOException);
    ASSERT_TRUE(ZipHelper::UnZip(Path("one.zip"), Path("pw"), true, "pw"));
    // A single file is stored under its bare name, without the folders that led to it.
    EXPECT_EQ(Tree(Path("pw")), (std::map<std::string, std::string>{{"top.txt", "top"}}));

    ASSERT_TRUE(ZipHelper::Zip(Source().string(), Path("tree.zip")));
    ASSERT_TRUE(ZipHelper::UnZip(Path("tree.zip"), Path("tree"), true));
    EXPECT_EQ(Tree(Path("tree")), Tree(Source()));

    EXPECT_FALSE(ZipHelper::Zip(Path("missing"), Path("none.zip")));
    EXPECT_FALSE(ZipHelper::ZipFile(Path("missing"), Path("none.zip")));
    EXPECT_FALSE(ZipHelper::ZipDirectory(Path("missing"), Path("none.zip")));
    EXPECT_FALSE(fs::exists(Path("none.zip")));
}

TEST_F(ZipFixture, MissingArchivesReportFalseAndCreateNothing)
{
    EXPECT_FALSE(ZipHelper::UnZip(Path("missing.zip"), Path("out"), true));
    EXPECT_FALSE(ZipHelper::UnZipSplit(Path("missing.zip"), Path("out")));
    EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(ZipFixture, BackslashNamesMakeTheSameTree)
{
    // Four entries but two files: backslashes count as folder separators, the name ending in one
    // is a folder, and the entry without a name is passed over without an error.
    const std::vector<std::uint8_t> archive = BuildRawZip({
        {.Name = "dir\\sub\\file.txt", .Data = Bytes("back")},
        {.Name = "dir/other.txt", .Data = Bytes("fore"), .Deflate = true},
        {.Name = "dir\\", .Data = {}},
        {.Name = "", .Data = Bytes("nameless")},
    });
    ASSERT_TRUE(ZipHelper::UnZip(archive, Path("out"), true));
    EXPECT_EQ(Tree(Path("out")),
              (std::map<std::string, std::string>{{"dir/sub/file.txt", "back"}, {"dir/other.txt", "fore"}}));
}

TEST_F(ZipFixture, SplitArchivesJoinTheirPartsInOrder)
{
    ASSERT_TRUE(ZipHelper::ZipDirectory(Source().string(), Path("whole.zip")));
    const std::string whole = ReadTextFile(Path("whole.zip"));
    const std::size_t cut = whole.size() / 2;
    // Parts are numbered from 0 and read until a number is missing, so the absence of part 2 ends
    // the reading before part 3. Cutting in the middle means neither part is a whole archive by
    // itself.
    WriteTextFile(Path("split.zip0"), whole.substr(0, cut));
    WriteTextFile(Path("split.zip1"), whole.substr(cut));
    WriteTextFile(Path("split.zip3"), "a gap before this part means it is never read");
    fs::create_directories(Path("out"));
    // UnZipSplit takes no cover flag and replaces existing files, which this one shows.
    WriteTextFile(Path("out/top.txt"), "overwritten");

    ASSERT_TRUE(ZipHelper::UnZipSplit(Path("split.zip"), Path("out")));
    EXPECT_EQ(Tree(Path("out")), Tree(Source()));
}

// Names that would leave the target folder, and entries that are links.
TEST_F(ZipFixture, UnsafeEntriesAreRefusedAndNothingLandsOutside)
{
    // Covers parent steps with both separators, rooted names, drive prefixes and a link. Host
    // system 3 is Unix, for which the upper 16 bits of the attributes hold the file mode, hence
    // the shift by 16.
    const std::vector<RawZipEntry> unsafe{
        {.Name = "../escape.txt", .Data = Bytes("x")},
        {.Name = "a/../../escape.txt", .Data = Bytes("x")},
        {.Name = R"(a\..\..\escape.txt)", .Data = Bytes("x")},
        {.Name = "..", .Data = Bytes("x")},
        {.Name = "/tmp/escape.txt", .Data = Bytes("x")},
        {.Name = "\\escape.txt", .Data = Bytes("x")},
        {.Name = "C:escape.txt", .Data = Bytes("x")},
        {.Name = "c:\\escape.txt", .Data = Bytes("x")},
        {.Name = "link",
         .Data = Bytes("/etc/passwd"),
         .HostSystem = 3,
         .ExternalAttributes = (S_IFLNK | 0777U) << 16U},
    };
    for (const RawZipEntry& entry : unsafe)
    {
        TempFolder target;
        // Two levels down, so that a name climbing one folder up, such as "../escape.txt", would
        // land in x and show in the tree of the target.
        const fs::path inner = target.Path() / "x" / "y";
        // The good entry comes first and stays extracted when the next one is refused: entries are
        // written one after another, not all or nothing.
        const std::vector<std::uint8_t> archive =
            BuildRawZip({{.Name = "fine.txt", .Data = Bytes("ok")}, entry});
        EXPECT_THROW(ZipHelper::UnZip(archive, inner.string(), true), IOException) << entry.Name;
        EXPECT_EQ(Tree(target.Path()), (std::map<std::string, std::string>{{"x/y/fine.txt", "ok"}}))
            << entry.Name;
        // A rooted name would land outside the target, where Tree does not look.
        EXPECT_FALSE(fs::exists("/tmp/escape.txt"));
    }
}

TEST_F(ZipFixture, NulInANameNeverEscapes)
{
    TempFolder target;
    // The length of 22 is given because the string would otherwise end at the NUL and lose the
    // rest of the name.
    const std::vector<std::uint8_t> archive =
        BuildRawZip({{.Name = std::string("a\0/../../../escape.txt", 22), .Data = Bytes("x")}});
    // Refusing the name and extracting it are both accepted; the test looks only at where files
    // end up.
    try
    {
        ZipHelper::UnZip(archive, (target.Path() / "t").string(), true);
    }
    catch (const IOException&)
    {
    }
    for (const auto& [name, content] : Tree(target.Path()))
    {
        EXPECT_EQ(name.rfind("t/", 0), 0U) << name;
    }
}

TEST_F(ZipFixture, SizesThatLieAreRefusedWithoutATornFile)
{
    const std::vector<std::uint8_t> data(100000, 'q');
    // The real size is 100000, so one entry declares too little and the other too much.
    const std::vector<RawZipEntry> liars{
        {.Name = "small.txt", .Data = data, .Deflate = true, .DeclaredSize = 1000},
        {.Name = "large.txt", .Data = data, .Deflate = true, .DeclaredSize = 200000},
    };
    for (const RawZipEntry& entry : liars)
    {
        TempFolder target;
        // An existing file under the same name shows that the extraction replaces it only after
        // the whole entry has checked out.
        WriteTextFile(target.Path() / entry.Name, "previous");
        EXPECT_THROW(ZipHelper::UnZip(BuildRawZip({entry}), target.Path().string(), true), IOException)
            << entry.Name;
        EXPECT_EQ(Tree(target.Path()), (std::map<std::string, std::string>{{entry.Name, "previous"}}))
            << "the old file stays whole and no temporary is left";
    }
}

TEST_F(ZipFixture, TotalUnpackedSizeIsCapped)
{
    // 16 MiB of zeros deflate to a few kilobytes: the shape of a zip bomb.
    const std::vector<std::uint8_t> zeros(std::size_t{16} << 20U, 0);
    const std::vector<std::uint8_t> bomb = BuildRawZip({
        {.Name = "a", .Data = zeros, .Deflate = true},
        {.Name = "b", .Data = zeros, .Deflate = true},
    });
    ASSERT_LT(bomb.size(), 100000U);
    // With 20 MiB allowed, the first entry's 16 fit and the second would bring the total to 32, so
    // it is refused after the first is written.
    ZipHelper::SetMaxUnpackedSize(std::uint64_t{20} << 20U);
    TempFolder target;
    EXPECT_THROW(ZipHelper::UnZip(bomb, target.Path().string(), true), IOException);
    EXPECT_EQ(Tree(target.Path()).size(), 1U) << "only the entry within the cap was written";

    // A total equal to the limit is still accepted. The count starts anew with each extraction, or
    // the bytes of the first attempt would push this one over.
    ZipHelper::SetMaxUnpackedSize(std::uint64_t{32} << 20U);
    EXPECT_TRUE(ZipHelper::UnZip(bomb, target.Path().string(), true));
}

TEST_F(ZipFixture, DamagedArchivesThrow)
{
    ASSERT_TRUE(ZipHelper::ZipDirectory(Source().string(), Path("tree.zip")));
    const std::string whole = ReadTextFile(Path("tree.zip"));
    const std::vector<std::uint8_t> truncated(whole.begin(),
                                              whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    EXPECT_THROW(ZipHelper::UnZip(truncated, Path("out"), true), IOException);
    EXPECT_THROW(ZipHelper::UnZip(Bytes("not a zip at all"), Path("out"), true), IOException);

    std::vector<std::uint8_t> corrupt = BuildRawZip({{.Name = "f", .Data = Noise(5000), .Deflate = true}});
    corrupt[60] ^= 0xFF;  // inside the deflate data
    EXPECT_THROW(ZipHelper::UnZip(corrupt, Path("corrupt"), true), IOException);
    EXPECT_FALSE(fs::exists(Path("corrupt/f")));
}

// What an extraction came to: "extracted", or the type and text of what it threw.
template <typename Extract>
[[nodiscard]] std::string Outcome(Extract extract)
{
    // Anything that is not an Exception passes through and fails the test. Type and message are
    // joined, so comparing two results compares both.
    try
    {
        extract();
        return "extracted";
    }
    catch (const Exception& failure)
    {
        return std::string(failure.TypeName()) + ": " + failure.Message();
    }
}

// Every one-byte flip and every truncation of a small archive: the stream overload refuses (or
// accepts) each exactly as the byte overload does, where it used to crash inside libzip.
TEST_F(ZipFixture, DamagedArchivesFareAlikeFromBytesAndFromAStream)
{
    const std::vector<std::uint8_t> archive = BuildRawZip({
        {.Name = "a.txt", .Data = Bytes("the first entry, deflated"), .Deflate = true},
        {.Name = "dir/b.txt", .Data = Bytes("second")},
    });
    std::vector<std::vector<std::uint8_t>> damaged;
    // Each offset adds two cases: case 2i has byte i inverted and case 2i + 1 keeps only the first
    // i bytes. Case 1 is thus empty input, and case 7 is the first three bytes.
    for (std::size_t i = 0; i < archive.size(); ++i)
    {
        std::vector<std::uint8_t> flipped = archive;
        flipped[i] ^= 0xFFU;
        damaged.push_back(std::move(flipped));
        damaged.emplace_back(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(i));
    }
    int refused = 0;
    for (std::size_t i = 0; i < damaged.size(); ++i)
    {
        // Each case gets folders of its own, so files left by an earlier one cannot affect it.
        const std::string index = std::to_string(i);
        const std::string fromBytes =
            Outcome([&] { ZipHelper::UnZip(damaged[i], Path("bytes" + index), true); });
        MemoryStream stream(damaged[i]);
        const std::string fromStream =
            Outcome([&] { ZipHelper::UnZip(stream, Path("stream" + index), true); });
        EXPECT_EQ(fromStream, fromBytes) << "case " << i;
        refused += fromBytes == "extracted" ? 0 : 1;
    }
    // There are as many truncations as bytes in the archive, so a count above that means some
    // flips were refused too.
    EXPECT_GT(refused, static_cast<int>(archive.size()));
}

TEST_F(ZipFixture, AStreamWhoseReadsFailIsRefused)
{
    const std::vector<std::uint8_t> archive =
        BuildRawZip({{.Name = "a.txt", .Data = Noise(20000), .Deflate = true}});
    for (const std::int64_t failAt :
         {std::int64_t{0}, std::int64_t{100}, static_cast<std::int64_t>(archive.size()) - 30})
    {
        Testing::FailingStream stream(archive, failAt);
        EXPECT_THROW(ZipHelper::UnZip(stream, Path("out"), true), IOException) << failAt;
        EXPECT_FALSE(fs::exists(Path("out/a.txt"))) << failAt;
    }
}

// No bytes are no archive, whichever overload they come through; nothing counts as extracted.
TEST_F(ZipFixture, AnEmptyInputIsNotAnArchiveThroughAnyOverload)
{
    WriteTextFile(Path("empty.zip"), "");
    MemoryStream stream;
    ProgressLog progress;
    // The full text is compared, so the three overloads must fail in the same way and not merely
    // all throw.
    const std::string expected = "Vyr.IOException: Cannot read the zip archive: Not a zip archive";
    EXPECT_EQ(Outcome([&] { ZipHelper::UnZip(Path("empty.zip"), Path("a"), true, {}, progress.Callback()); }),
              expected);
    EXPECT_EQ(
        Outcome(
            [&]
            { ZipHelper::UnZip(std::span<const std::uint8_t>(), Path("b"), true, {}, progress.Callback()); }),
        expected);
    EXPECT_EQ(Outcome([&] { ZipHelper::UnZip(stream, Path("c"), true, {}, progress.Callback()); }), expected);
    EXPECT_TRUE(progress.Calls.empty());
}

TEST_F(ZipFixture, AnEntryDeclaringTheZip64MarkerSizeSaysWhatIsWrong)
{
    const std::vector<std::uint8_t> archive =
        BuildRawZip({{.Name = "huge.bin", .Data = Bytes("tiny"), .DeclaredSize = 0xFFFFFFFFU}});
    const std::string outcome = Outcome([&] { ZipHelper::UnZip(archive, Path("out"), true); });
    EXPECT_EQ(outcome,
              "Vyr.IOException: Cannot read the zip archive: an entry declares 0xFFFFFFFF bytes (the Zip64 "
              "mark) but has no Zip64 record with its real size");
}

TEST_F(ZipFixture, FailuresAreLoggedAndThrownAgain)
{
    Logger logger;
    logger.Register();
    const auto sink = std::make_shared<Testing::RecordingLog>();
    logger.SetILog(sink);
    EXPECT_THROW(ZipHelper::UnZip(BuildRawZip({{.Name = "../x", .Data = Bytes("x")}}), Path("out"), true),
                 IOException);
    // The entries are taken and the logger destroyed before the ASSERT, which on failure returns
    // from the test and would leave the logger registered.
    const auto entries = sink->Entries();
    logger.Destroy();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Operation, "Error");
    EXPECT_NE(entries[0].Text.find("Refusing zip entry \"../x\""), std::string::npos) << entries[0].Text;
}

TEST(ZipHelperThreadTest, WorkersExtractSideBySide)
{
    // libzip turns entry times into local time with mktime. With TZ unset, glibc re-reads and
    // re-copies the zone name on every call under a lock of its own that ThreadSanitizer cannot
    // see; fixing the zone once before the workers start keeps that false report away.
    setenv("TZ", "UTC", 0);
    tzset();
    TempFolder folder;
    std::vector<std::vector<std::uint8_t>> archives;
    archives.reserve(3);
    for (int i = 0; i < 3; ++i)
    {
        archives.push_back(
            BuildRawZip({{.Name = "f" + std::to_string(i), .Data = Noise(30000), .Deflate = true},
                         {.Name = "dir/g", .Data = Bytes("g")}}));
    }
    std::array<std::atomic<std::int64_t>, 3> written{};
    std::vector<std::thread> workers;
    workers.reserve(archives.size());
    for (std::size_t i = 0; i < archives.size(); ++i)
    {
        // i is captured by value, since the loop goes on while the worker runs. The archives are
        // only read, and each worker has its own output folder and its own slot in written, so no
        // lock is needed.
        workers.emplace_back(
            [&, i]
            {
                ZipHelper::UnZip(archives[i], folder / ("out" + std::to_string(i)), true, {},
                                 [&written, i](std::int64_t uncompressed, std::int64_t)
                                 { written[i] = uncompressed; });
            });
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    for (std::size_t i = 0; i < archives.size(); ++i)
    {
        // 30000 bytes of noise and the one byte of dir/g, as the last progress call reports them.
        EXPECT_EQ(written[i].load(), 30001);
        EXPECT_EQ(Tree(folder.Path() / ("out" + std::to_string(i))).size(), 2U);
    }
}

}  // namespace
}  // namespace Vyr
