/*
 * Tests how the archive for a resource version is chosen, from one list and from a group of lists.
 * Create parses the JSON and computes the list's overall version range; Get then looks for an
 * archive whose range includes the version, start included and end excluded, and prefers the
 * highest start. A group repeats this for its lists and drops archives without content. Most lists
 * are generated from small range tables, so that a case shows little beyond the numbers that
 * matter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "loader/config/ZipFilesInfo.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr::Client
{
namespace
{

// The versions one archive covers, from Min up to but not including Max.
struct Range
{
    std::int32_t Min;
    std::int32_t Max;
};

// Builds the JSON of one list with an archive per range, named zip0.zip, zip1.zip and so on. The
// CRC is the largest unsigned 32-bit value, which a signed field could not hold.
std::string ListText(const std::vector<Range>& ranges)
{
    std::string text = R"({"Name":"base","Index":1,"Files":[)";
    for (std::size_t i = 0; i < ranges.size(); ++i)
    {
        // One operand has to be a std::string, as two character pointers cannot be added.
        text += (i == 0 ? "" : ",") + std::string(R"({"Name":"zip)") + std::to_string(i) +
                R"(.zip","MinVer":)" + std::to_string(ranges[i].Min) + R"(,"MaxVer":)" +
                std::to_string(ranges[i].Max) + R"(,"Size":100,"CRC":4294967295})";
    }
    return text + "]}";
}

class ZipFilesInfoTest : public ::testing::Test
{
protected:
    Testing::GameReset reset_;
    Testing::LogCapture log_;
};

TEST_F(ZipFilesInfoTest, TheArchiveThatStartsClosestBelowTheVersionIsPicked)
{
    struct Pick
    {
        const char* name;
        std::vector<Range> files;
        std::int32_t ver;
        int expected;  // index of the archive, -1 for none
        // True where the version lies inside the list's overall range but in none of its archives;
        // a miss outside that range is silent.
        bool logged;
    };
    // In the first case 7 lies in all three ranges; 5 is the highest start, and the earlier of the
    // two archives starting there wins. In the second, 10 is the end of both ranges and of the
    // whole list, so nothing is found or logged. In the third, 6 falls between 5 and 8 but within
    // 0 to 12, so the miss is logged.
    const Pick picks[] = {
        {"closest start wins, first of equals", {{0, 10}, {5, 10}, {5, 12}}, 7, 1, false},
        {"the range's end is open", {{0, 10}, {5, 10}}, 10, -1, false},
        {"a gap between archives", {{0, 5}, {8, 12}}, 6, -1, true},
        {"the range's start is closed", {{3, 5}, {8, 12}}, 3, 0, false},
        {"below every archive", {{3, 5}}, 2, -1, false},
        {"the last archive of a chain", {{0, 5}, {5, 9}, {9, 12}}, 11, 2, false},
        {"a later archive with the same start does not replace", {{2, 4}, {2, 9}}, 3, 0, false},
        {"no archives", {}, 0, -1, false},
    };
    for (const auto& pick : picks)
    {
        SCOPED_TRACE(pick.name);
        const auto list = ZipFilesInfo::Create(ListText(pick.files));
        // The capture still holds the lines of earlier cases, so only the growth is compared.
        const auto before = log_.Lines("Error").size();
        const ZipFileInfo* found = list.Get(pick.ver);
        if (pick.expected < 0)
        {
            EXPECT_EQ(found, nullptr);
        }
        else
        {
            ASSERT_NE(found, nullptr);
            // Compares addresses: Get points into the list's own Files, so the result is usable
            // only as long as the list lives.
            EXPECT_EQ(found, &list.Files[static_cast<std::size_t>(pick.expected)]);
        }
        const auto lines = log_.Lines("Error");
        // Asserted, because back() below needs at least one line.
        ASSERT_EQ(lines.size(), before + (pick.logged ? 1 : 0));
        if (pick.logged)
        {
            EXPECT_EQ(lines.back(), "no find zip,cur ver = " + std::to_string(pick.ver));
        }
    }
}

TEST_F(ZipFilesInfoTest, TheListsRangeIsComputedAfterReading)
{
    // The archives are out of order: the lowest start comes from the second and the highest end
    // from the third.
    const auto list = ZipFilesInfo::Create(ListText({{4, 9}, {2, 6}, {7, 12}}));
    EXPECT_EQ(list.MinVer(), 2);
    EXPECT_EQ(list.MaxVer(), 12);
    EXPECT_EQ(list.Name, "base");
    EXPECT_EQ(list.Index, 1);
    EXPECT_EQ(list.Files[0].CRC, 4294967295U);
    EXPECT_EQ(list.Files[0].Name, "zip0.zip");

    const auto empty = ZipFilesInfo::Create(R"({"Name":"none"})");
    EXPECT_TRUE(empty.Files.empty());
    // An empty list has an inverted range, from the largest 32-bit value down to 0, which no
    // version can satisfy.
    EXPECT_EQ(empty.MinVer(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(empty.MaxVer(), 0);
    EXPECT_EQ(empty.Get(0), nullptr);
    EXPECT_EQ(ZipFilesInfo::ZipDirName, "ZipDir");

    // The range is not part of the file, either way.
    EXPECT_EQ(JsonHelper::ToJson(empty).find("MinVer"), std::string::npos);
    // The 99 in the text is ignored; without files the maximum stays 0.
    EXPECT_EQ(ZipFilesInfo::Create(R"({"MinVer":0,"MaxVer":99})").MaxVer(), 0);
}

TEST_F(ZipFilesInfoTest, ARecordReadsEveryFieldAndKeepsEmptyListsForMissingKeys)
{
    const auto list =
        ZipFilesInfo::Create(R"({"Files":[{"PackageInfos":[{"PackageName":"BasePackage","Version":"v3"}],
        "MinVer":1,"MaxVer":2,"Name":"a.zip","CRC":305419896,"Size":9007199254740993,"ZipFileType":2,"UpdateType":1,
        "ContextMD5":"d41d8cd98f00b204e9800998ecf8427e"},{}]})");
    ASSERT_EQ(list.Files.size(), 2U);
    const ZipFileInfo& file = list.Files[0];
    ASSERT_EQ(file.PackageInfos.size(), 1U);
    EXPECT_EQ(file.PackageInfos[0].PackageName, "BasePackage");
    EXPECT_EQ(file.PackageInfos[0].Version, "v3");
    EXPECT_EQ(file.CRC, 305419896U);
    // This is 2^53 + 1, the first whole number a double cannot hold, so it would come back changed
    // if it were read through floating point.
    EXPECT_EQ(file.Size, 9007199254740993);
    EXPECT_EQ(static_cast<ZipFileType>(file.ZipFileType), ZipFileType::BaseEx);
    EXPECT_EQ(static_cast<ResUpdateType>(file.UpdateType), ResUpdateType::Prompt);
    EXPECT_EQ(file.ContextMD5, "d41d8cd98f00b204e9800998ecf8427e");
    // In an empty record the list is empty but the name is null, so the two are tested
    // differently.
    EXPECT_TRUE(list.Files[1].PackageInfos.empty());
    EXPECT_FALSE(list.Files[1].Name.has_value());

    EXPECT_THROW((void)ZipFilesInfo::Create("not json"), Exception);
    // Valid JSON with an object in place of the list throws too, and is not taken for an empty
    // list.
    EXPECT_THROW((void)ZipFilesInfo::Create(R"({"Files":{}})"), Exception);
}

TEST_F(ZipFilesInfoTest, AGroupKeepsTheArchiveOfEachListThatHasOneOfAtLeastOneByte)
{
    // At version 4, a.zip and b.zip cover the version and have content; one byte is enough. The
    // archives of size 0 and -1 also cover it but are dropped, and later.zip starts only at 6.
    const std::string text = R"({"ZipFilesInfos":[
        {"Files":[{"Name":"a.zip","MinVer":0,"MaxVer":10,"Size":5}]},
        {"Files":[{"Name":"empty.zip","MinVer":0,"MaxVer":10,"Size":0}]},
        {"Files":[{"Name":"negative.zip","MinVer":0,"MaxVer":10,"Size":-1}]},
        {"Files":[{"Name":"later.zip","MinVer":6,"MaxVer":10,"Size":5}]},
        {"Files":[{"Name":"b.zip","MinVer":2,"MaxVer":8,"Size":1}]}
    ]})";
    const auto found = ZipFilesInfoGroup::Get(text, 4);
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const auto& file : found)
    {
        names.push_back(file.Name.value_or(""));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.zip", "b.zip"}));
    // A group without lists is empty, while malformed text throws.
    EXPECT_TRUE(ZipFilesInfoGroup::Get("{}", 4).empty());
    EXPECT_THROW((void)ZipFilesInfoGroup::Get("[", 4), Exception);
}

}  // namespace
}  // namespace Vyr::Client
