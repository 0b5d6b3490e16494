#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/PlayerPrefs.h"
#include "loader/config/PackageLan.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Client
{
namespace
{

using Engine::PlayerPrefs;
using Testing::WriteTextFile;

constexpr std::string_view Table = R"({"list":[
  {"_id":"Sure","cn":"确定","cn_tw":"確定","en":"OK","ru":"Да","vi":"Đồng ý"},
  {"_id":"Cancer","cn":"取消","en":"Cancel"},
  {"_id":"LoadIng","cn":"加载中"}
]})";

class PackageLanTest : public ::testing::Test
{
protected:
    void Packaged(std::string_view text) const
    {
        WriteTextFile(application_.Settings().StreamingAssetsPath + "/LanguagePackageConfigCategory.json",
                      std::string(text));
    }
    void Load() const
    {
        Packaged(Table);
        Game::AddSingleton<PackageLan>().Init().GetResult();
    }

    Testing::GameReset reset_;
    Testing::LogCapture log_;
    Testing::TestApplication application_;
};

TEST_F(PackageLanTest, TextsFollowTheSavedLanguageAtEachLookup)
{
    Load();
    struct Case
    {
        const char* language;
        const char* sure;
    };
    const auto cases = std::to_array<Case>({
        {"cn", "确定"},
        {"tw", "確定"},
        {"en", "OK"},
        {"ru", "Да"},
        {"vi", "Đồng ý"},
        // Languages the table has no column for show simplified Chinese.
        {"ko", "确定"},
        {"es", "确定"},
        {"pt", "确定"},
        {"idn", "确定"},
        // Anything else shows the id.
        {"de", "Sure"},
        {"", "Sure"},
        {"EN", "Sure"},
    });
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.language);
        PlayerPrefs::SetString("language", entry.language);
        EXPECT_EQ(PackageLan::GetText("Sure"), entry.sure);
    }
    PlayerPrefs::SetString("language", "en");
    // A row without a text for the language gives an empty text.
    EXPECT_EQ(PackageLan::GetText("LoadIng"), "");
    EXPECT_TRUE(log_.Lines("Error").empty());
}

TEST_F(PackageLanTest, AnIdTheTableLacksIsLoggedAndShownAsItIs)
{
    Load();
    PlayerPrefs::SetString("language", "cn");
    EXPECT_EQ(PackageLan::GetText("VerCheckIng"), "VerCheckIng");
    EXPECT_EQ(PackageLan::GetText("VerCheckIng"), "VerCheckIng");
    EXPECT_EQ(
        log_.Lines("Error"),
        std::vector<std::string>(2, "配置找不到，配置表名: LanguagePackageConfig，配置id: VerCheckIng"));
}

TEST_F(PackageLanTest, TheTableIsFiledByIdInFileOrder)
{
    Load();
    const auto& table = *PackageLan::Instance()->configCategory;
    EXPECT_TRUE(table.list.empty());
    EXPECT_EQ(table.dict.size(), 3U);
    EXPECT_TRUE(table.Contain("Cancer"));
    EXPECT_FALSE(table.Contain("cancer"));
    ASSERT_NE(table.GetOne(), nullptr);
    EXPECT_EQ(table.GetOne()->Id, "Sure");
    EXPECT_EQ(table.Get("Cancer")->en, "Cancel");
    EXPECT_FALSE(table.Get("Cancer")->ru.has_value());

    LanguagePackageConfigCategory empty;
    empty.ProtoEndInit();
    EXPECT_EQ(empty.GetOne(), nullptr);
}

TEST_F(PackageLanTest, TheTableMayBeABuiltInResource)
{
    WriteTextFile(application_.Settings().ResourcesPath + "/LanguagePackageConfigCategory.txt",
                  std::string(Table));
    auto& lan = Game::AddSingleton<PackageLan>();
    lan.Init().GetResult();
    PlayerPrefs::SetString("language", "en");
    EXPECT_EQ(PackageLan::GetText("Cancer"), "Cancel");
}

TEST_F(PackageLanTest, AMissingBrokenOrDuplicatedTableFaultsInit)
{
    auto& lan = Game::AddSingleton<PackageLan>();
    EXPECT_THROW(lan.Init().GetResult(), IOException);
    Packaged("{ not json");
    EXPECT_THROW(lan.Init().GetResult(), Exception);
    Packaged(R"({"list":[{"_id":"Sure","cn":"一"},{"_id":"Sure","cn":"二"}]})");
    try
    {
        lan.Init().GetResult();
        FAIL() << "a duplicated id was accepted";
    }
    catch (const ArgumentException& duplicate)
    {
        EXPECT_EQ(duplicate.Message(), "An item with the same key has already been added. Key: Sure");
    }
    EXPECT_EQ(lan.configCategory, nullptr);
    EXPECT_THROW((void)PackageLan::GetText("Sure"), InvalidOperationException);
}

TEST_F(PackageLanTest, WithoutTheSingletonThereAreNoTexts)
{
    EXPECT_EQ(PackageLan::Instance(), nullptr);
    EXPECT_THROW((void)PackageLan::GetText("Sure"), InvalidOperationException);
    EXPECT_EQ(PackageLan::PlayerPrefsLanguageKey, "language");
}

TEST_F(PackageLanTest, TheRowKeyIsWrittenAsTheIdMember)
{
    LanguagePackageConfig row;
    row.Id = "Sure";
    row.en = "OK";
    EXPECT_NE(JsonHelper::ToJson(row).find(R"("_id" : "Sure")"), std::string::npos)
        << JsonHelper::ToJson(row);
}

}  // namespace
}  // namespace Vyr::Client
