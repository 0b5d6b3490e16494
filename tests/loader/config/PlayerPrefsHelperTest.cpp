/*
 * Exercises PlayerPrefsHelper, which works on top of the engine's PlayerPrefs and keeps a registry
 * of typed keys, itself stored as JSON under a key of its own. Init has to come before a typed
 * write: it wipes everything when the stored preferences version is missing or older than the
 * requested one, and otherwise reads the registry back. Typed writes then update both the value
 * and the registry, while typed reads fall back to stored text when the kind does not match. The
 * registry is static, so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "loader/config/PlayerPrefsHelper.h"
#include "loader/config/RemoteVersionInfo.h"
#include "tests/support/TestApplication.h"

namespace Vyr
{
namespace
{

using Engine::PlayerPrefs;
using Testing::TestApplication;

// A registry row without its version, so that expected rows can be written as short literals. Kind
// 0 is text, 1 an int or a bool, 2 a float.
struct KeyRow
{
    std::string Key;
    std::int32_t Kind;
    // Lets EXPECT_EQ compare whole vectors, which makes the order of the rows part of each
    // expectation.
    friend bool operator==(const KeyRow&, const KeyRow&) = default;
};

// Flattens a registry in its own order and checks on the way that each row has version 0.
std::vector<KeyRow> Rows(const PlayerPrefsKeys& keys)
{
    std::vector<KeyRow> rows;
    for (const auto& info : keys.Keys)
    {
        EXPECT_EQ(info.Version, 0);
        rows.push_back({info.Key, info.type});
    }
    return rows;
}

class PlayerPrefsHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The wrapper's state is process-wide; each test starts as a fresh process would.
        PlayerPrefsHelper::playerPrefsKeys.reset();
        PlayerPrefsHelper::PlayerPrefsKeysStr.clear();
    }

    TestApplication application_;
};

TEST_F(PlayerPrefsHelperTest, TheFirstStartWipesOldPreferencesOnce)
{
    // Both values are written directly to PlayerPrefs with no version beside them, which is the
    // state Init answers with a wipe.
    PlayerPrefs::SetString("language", "en");
    PlayerPrefs::SetString("RandomDeviceId", "abc");
    PlayerPrefsHelper::Init(1);
    EXPECT_FALSE(PlayerPrefs::HasKey("language"));
    EXPECT_FALSE(PlayerPrefs::HasKey("RandomDeviceId"));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsVersion"), 1);
    // Init fills in the registry's key, which the fixture had cleared.
    EXPECT_EQ(PlayerPrefsHelper::PlayerPrefsKeysStr, "Vyr.PlayerPrefsKeys");
    ASSERT_NE(PlayerPrefsHelper::GetAllKeys(), nullptr);
    EXPECT_TRUE(PlayerPrefsHelper::GetAllKeys()->Keys.empty());
    // The version itself is not in the registry, and nothing was flushed.
    EXPECT_FALSE(PlayerPrefs::HasKey("Vyr.PlayerPrefsKeys"));
}

TEST_F(PlayerPrefsHelperTest, TheSecondStartKeepsEverythingAndReadsTheRegistryBack)
{
    PlayerPrefsHelper::Init(1);
    PlayerPrefsHelper::SetString("RandomDeviceId", "abc");
    PlayerPrefsHelper::SetInt("AppStartCount", 3);
    PlayerPrefsHelper::SetFloat("Volume", 0.5F);
    PlayerPrefsHelper::SetBool("Muted", true);
    // This write bypasses the helper, so the value survives the restart but has no row in the list
    // expected below.
    PlayerPrefs::SetString("language", "en");
    PlayerPrefsHelper::Save();

    application_.Restart();
    // The helper's statics outlive the restarted application, so they are cleared by hand;
    // otherwise the rows could come from memory instead of from storage.
    SetUp();
    PlayerPrefsHelper::Init(1);
    EXPECT_EQ(PlayerPrefsHelper::GetString("RandomDeviceId"), "abc");
    EXPECT_EQ(PlayerPrefsHelper::GetString("language"), "en");
    EXPECT_EQ(PlayerPrefsHelper::GetInt("AppStartCount"), 3);
    // Rows come back in the order of their first write. Muted has kind 1 because a bool is
    // registered like an int.
    EXPECT_EQ(
        Rows(*PlayerPrefsHelper::GetAllKeys()),
        (std::vector<KeyRow>{{"RandomDeviceId", 0}, {"AppStartCount", 1}, {"Volume", 2}, {"Muted", 1}}));

    // A newer preferences version wipes them all.
    PlayerPrefsHelper::Init(2);
    EXPECT_FALSE(PlayerPrefs::HasKey("RandomDeviceId"));
    EXPECT_TRUE(PlayerPrefsHelper::GetAllKeys()->Keys.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsVersion"), 2);
}

TEST_F(PlayerPrefsHelperTest, AKeyIsRegisteredOnceWithTheKindOfItsFirstWrite)
{
    PlayerPrefsHelper::Init(1);
    PlayerPrefsHelper::SetInt("a", 1);
    // The key already has a row, so its kind stays 1 although text is written now.
    PlayerPrefsHelper::SetString("a", "text");
    PlayerPrefsHelper::SetFloat("b", 1.5F);
    // A string saved under a key registers as text, and the SetBool that follows does not turn its
    // 0 into a 1.
    PlayerPrefsHelper::Save("c", std::string("{}"));
    PlayerPrefsHelper::SetBool("c", true);
    const std::vector<KeyRow> expected{{"a", 1}, {"b", 2}, {"c", 0}};
    EXPECT_EQ(Rows(*PlayerPrefsHelper::GetAllKeys()), expected);

    // The stored copy always equals the registry in memory.
    const auto stored = JsonHelper::FromJson<PlayerPrefsKeys>(PlayerPrefs::GetString("Vyr.PlayerPrefsKeys"));
    EXPECT_EQ(Rows(stored), expected);
    // rfind starting at 0 can only match at position 0, so this is a starts-with test. It pins the
    // type tag, the spacing and the first field.
    EXPECT_EQ(
        PlayerPrefs::GetString("Vyr.PlayerPrefsKeys").rfind(R"({ "_t" : "PlayerPrefsKeys", "Keys" : [)", 0),
        0U);

    // Deleting keeps the rows; DeleteAll also drops the stored copy until the next typed write.
    PlayerPrefsHelper::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefsHelper::HasKey("a"));
    EXPECT_EQ(Rows(*PlayerPrefsHelper::GetAllKeys()), expected);
    PlayerPrefsHelper::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Vyr.PlayerPrefsKeys"));
    // The registry in memory still holds a, b and c, so registering d writes all four rows back
    // and not just the new one.
    PlayerPrefsHelper::SetInt("d", 4);
    EXPECT_EQ(Rows(JsonHelper::FromJson<PlayerPrefsKeys>(PlayerPrefs::GetString("Vyr.PlayerPrefsKeys"))),
              (std::vector<KeyRow>{{"a", 1}, {"b", 2}, {"c", 0}, {"d", 1}}));
}

TEST_F(PlayerPrefsHelperTest, ObjectsAreStoredAsJsonUnderTheirTypesFullName)
{
    PlayerPrefsHelper::Init(1);
    Client::RemoteResInfo info;
    info.ResVer = 12;
    info.ZipResMaxVer = 11;
    // Without a key argument the object goes under its type's full name, and the Get below finds
    // it from the type alone.
    PlayerPrefsHelper::Save(info);
    EXPECT_EQ(PlayerPrefs::GetString("Vyr.Client.RemoteResInfo"), JsonHelper::ToJson(info));
    EXPECT_EQ(PlayerPrefsHelper::GetAllKeys()->Keys.back().Key, "Vyr.Client.RemoteResInfo");
    const auto back = PlayerPrefsHelper::Get<Client::RemoteResInfo>();
    EXPECT_EQ(back.ResVer, 12);
    EXPECT_EQ(back.ZipResMaxVer, 11);

    PlayerPrefsHelper::Save("other", info);
    // The type is passed at run time here, so the result arrives as a base pointer and has to be
    // cast to reach its fields.
    const auto untyped = PlayerPrefsHelper::Get("other", TypeOf<Client::RemoteResInfo>());
    ASSERT_NE(dynamic_cast<Client::RemoteResInfo*>(untyped.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Client::RemoteResInfo&>(*untyped).ResVer, 12);
    // A missing key still gives an object of the requested type, not null.
    EXPECT_NE(dynamic_cast<Client::RemoteResInfo*>(
                  PlayerPrefsHelper::Get("none", TypeOf<Client::RemoteResInfo>()).get()),
              nullptr);
}

TEST_F(PlayerPrefsHelperTest, KeysNeverWrittenReadAsZeroEmptyOrANewObject)
{
    PlayerPrefsHelper::Init(1);
    // Absent text counts as zero here, not as malformed text, so none of these typed reads throws.
    EXPECT_EQ(PlayerPrefsHelper::Get<std::int32_t>("none"), 0);
    EXPECT_EQ(PlayerPrefsHelper::Get<std::uint32_t>("none"), 0U);
    EXPECT_EQ(PlayerPrefsHelper::Get<float>("none"), 0.0F);
    EXPECT_EQ(PlayerPrefsHelper::Get<double>("none"), 0.0);
    EXPECT_FALSE(PlayerPrefsHelper::Get<bool>("none"));
    EXPECT_EQ(PlayerPrefsHelper::Get<std::string>("none"), "");
    EXPECT_EQ(PlayerPrefsHelper::Get<Client::RemoteResInfo>("none").ResVer, 0);
    EXPECT_TRUE(PlayerPrefsHelper::GetBool("none", true));
    EXPECT_FALSE(PlayerPrefsHelper::GetBool("none"));
    PlayerPrefsHelper::SetBool("flag", false);
    // A stored false wins over the default of true, so absence and false must be told apart.
    EXPECT_FALSE(PlayerPrefsHelper::GetBool("flag", true));
    PlayerPrefsHelper::SetBool("flag", true);
    EXPECT_TRUE(PlayerPrefsHelper::GetBool("flag"));
}

TEST_F(PlayerPrefsHelperTest, TypedReadsTakeTheTypedValueStored)
{
    PlayerPrefsHelper::Init(1);
    PlayerPrefsHelper::SetInt("count", 5);
    PlayerPrefsHelper::SetInt("negative", -5);
    PlayerPrefsHelper::SetFloat("volume", 0.25F);
    PlayerPrefsHelper::SetBool("on", true);
    EXPECT_EQ(PlayerPrefsHelper::Get<std::int32_t>("count"), 5);
    EXPECT_EQ(PlayerPrefsHelper::Get<std::uint32_t>("count"), 5U);
    // An int of 5 reads as true, so a bool read does not insist on 1.
    EXPECT_TRUE(PlayerPrefsHelper::Get<bool>("count"));
    EXPECT_TRUE(PlayerPrefsHelper::Get<bool>("on"));
    EXPECT_EQ(PlayerPrefsHelper::Get<float>("volume"), 0.25F);
    EXPECT_EQ(PlayerPrefsHelper::Get<double>("volume"), 0.25);
    // A kind that does not match reads the (absent) text: zero.
    EXPECT_EQ(PlayerPrefsHelper::Get<std::uint32_t>("negative"), 0U);
    EXPECT_EQ(PlayerPrefsHelper::Get<std::int32_t>("volume"), 0);
    EXPECT_EQ(PlayerPrefsHelper::Get<float>("count"), 0.0F);
    EXPECT_EQ(PlayerPrefsHelper::Get<std::string>("count"), "");
}

TEST_F(PlayerPrefsHelperTest, TypedReadsOfTextParseItOrFail)
{
    PlayerPrefsHelper::Init(1);
    // Stores the text and returns its key, so a write and a read fit in one expression: the
    // argument is evaluated before Get runs.
    const auto with = [](const char* text)
    {
        PlayerPrefsHelper::SetString("value", text);
        return "value";
    };
    EXPECT_EQ(PlayerPrefsHelper::Get<std::int32_t>(with("42")), 42);
    // Integers may have blanks around them and one leading sign.
    EXPECT_EQ(PlayerPrefsHelper::Get<std::int32_t>(with(" -7 ")), -7);
    EXPECT_EQ(PlayerPrefsHelper::Get<std::int32_t>(with("+8")), 8);
    // This is 2^32 - 1, the largest value that fits.
    EXPECT_EQ(PlayerPrefsHelper::Get<std::uint32_t>(with("4294967295")), 4294967295U);
    EXPECT_EQ(PlayerPrefsHelper::Get<float>(with("0.5")), 0.5F);
    EXPECT_EQ(PlayerPrefsHelper::Get<double>(with("-1.25e3")), -1250.0);
    EXPECT_TRUE(PlayerPrefsHelper::Get<bool>(with("TRUE")));
    EXPECT_TRUE(PlayerPrefsHelper::Get<bool>(with(" true ")));
    EXPECT_FALSE(PlayerPrefsHelper::Get<bool>(with("False")));
    EXPECT_EQ(PlayerPrefsHelper::Get<std::string>(with("kept as is")), "kept as is");

    // Each text fails for its own reason: no digits, a fraction, one more than the maximum
    // 2147483647, a hex prefix, a blank between digits, and a blank after the sign.
    for (const char* bad : {"abc", "1.5", "2147483648", "0x10", "1 2", "- 1"})
    {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)PlayerPrefsHelper::Get<std::int32_t>(with(bad)), FormatException);
    }
    EXPECT_THROW((void)PlayerPrefsHelper::Get<std::uint32_t>(with("-1")), FormatException);
    EXPECT_THROW((void)PlayerPrefsHelper::Get<float>(with("1,5")), FormatException);
    // The text 1 is refused although a stored int is accepted, so the way a flag was written
    // decides whether it can be read as a bool.
    EXPECT_THROW((void)PlayerPrefsHelper::Get<bool>(with("1")), FormatException);
    EXPECT_THROW((void)PlayerPrefsHelper::Get<bool>(with("yes")), FormatException);
    EXPECT_THROW((void)PlayerPrefsHelper::Get<Client::RemoteResInfo>(with("not json")), Exception);
}

TEST_F(PlayerPrefsHelperTest, TypedWritesBeforeInitAndABrokenRegistryFail)
{
    // Before Init there is no registry to add the key to, so typed writes throw instead of storing
    // an unregistered value.
    EXPECT_THROW(PlayerPrefsHelper::SetInt("early", 1), InvalidOperationException);
    EXPECT_THROW(PlayerPrefsHelper::SetString("early", "x"), InvalidOperationException);
    EXPECT_EQ(PlayerPrefsHelper::GetAllKeys(), nullptr);
    // The plain reads work without Init.
    EXPECT_EQ(PlayerPrefsHelper::GetInt("early", 9), 9);

    // The version has to match the one given to Init, or the broken registry would be wiped before
    // it is read.
    PlayerPrefs::SetInt("PlayerPrefsVersion", 1);
    PlayerPrefs::SetString("Vyr.PlayerPrefsKeys", "{ broken");
    EXPECT_THROW(PlayerPrefsHelper::Init(1), Exception);
}

}  // namespace
}  // namespace Vyr
