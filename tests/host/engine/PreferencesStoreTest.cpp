/*
 * Checks how PlayerPrefs values reach the preferences file and come back after a restart, and what
 * happens with damaged files, failed saves and no running application. Changes stay in memory
 * until a save or the engine's quit writes them, so the tests save or quit first, then restart and
 * read. TestApplication supplies the file's location, and FilesBeside shows what a save or a
 * damaged load left in that folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/Console.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/PlayerPrefs.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Engine
{
namespace
{

namespace fs = std::filesystem;
using Testing::ReadTextFile;
using Testing::TestApplication;
using Testing::WriteTextFile;

// Returns bare file names without their folder, in no particular order. The folder must exist,
// since directory_iterator throws otherwise.
std::vector<fs::path> FilesBeside(const std::string& file)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
    {
        found.push_back(entry.path().filename());
    }
    return found;
}

TEST(PreferencesStoreTest, ValuesSurviveARestartWithTheirKinds)
{
    TestApplication application;
    // The explicit length keeps all three characters; without it the string would end at the NUL
    // and hold just "a".
    const std::string withNul("a\0b", 3);
    // The smallest int, written as a subtraction because 2147483648 does not fit in an int before
    // the minus sign is applied.
    PlayerPrefs::SetInt("int", -2147483647 - 1);
    PlayerPrefs::SetFloat("float", 0.1F);
    PlayerPrefs::SetFloat("infinite", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetString("text", "语言 ünïcode");
    PlayerPrefs::SetString("nul", withNul);
    PlayerPrefs::SetString("", "empty key");
    // The second set replaces the kind as well as the value, so "replaced" must come back as a
    // text.
    PlayerPrefs::SetInt("replaced", 1);
    PlayerPrefs::SetString("replaced", "now a text");
    PlayerPrefs::Save();

    application.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("int"), -2147483647 - 1);
    // Exact equality is intended: the stored float must come back as the same value, not as a
    // close one.
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1F);
    EXPECT_TRUE(std::isinf(PlayerPrefs::GetFloat("infinite")));
    EXPECT_EQ(PlayerPrefs::GetString("text"), "语言 ünïcode");
    EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString("replaced"), "now a text");
    // A value read as another kind gives the default, as the engine's typed getters do.
    EXPECT_EQ(PlayerPrefs::GetInt("replaced", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("int", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("float"), 0);
    EXPECT_EQ(PlayerPrefs::Find("float"), std::optional<PreferenceValue>(0.1F));
    EXPECT_FALSE(PlayerPrefs::Find("missing").has_value());
}

TEST(PreferencesStoreTest, OnlyASaveOrTheEnginesQuitWritesTheFile)
{
    TestApplication application;
    PlayerPrefs::SetInt("unsaved", 1);
    // Restarting without a save drops the value, so a restart does not save by itself.
    application.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    PlayerPrefs::SetInt("at quit", 2);
    {
        ManualClockDriver driver;
        // Quit only asks for the end; the frame stepped next carries it out, and the preferences
        // are written by then.
        driver.Engine().Quit();
        EXPECT_FALSE(driver.StepFrame());
    }
    application.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("at quit"), 2);
    // The save went through a temporary file: nothing but the preferences is left beside them.
    EXPECT_EQ(FilesBeside(application.Settings().PreferencesFile), std::vector<fs::path>{"PlayerPrefs.bin"});
}

TEST(PreferencesStoreTest, DeletesReachTheFile)
{
    TestApplication application;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::DeleteKey("b");
    // Deleting a key that does not exist is not an error.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::Save();
    application.Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));

    // By now "a" and "c" are in the file, so this covers removing stored keys, while "b" was
    // deleted before the first save.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    application.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST(PreferencesStoreTest, ADamagedFileIsReportedAndSetAsideNeverReadAsEmptySilently)
{
    // A plain function pointer is enough, because lambdas without captures convert to it.
    struct Damage
    {
        const char* name;
        void (*apply)(std::string& bytes);
    };
    // Each entry spoils a freshly saved file in one way. The truncation expects more than six
    // bytes: with fewer, the unsigned size would wrap round and the resize would fail.
    const Damage damages[] = {
        {"empty", [](std::string& bytes) { bytes.clear(); }},
        {"truncated", [](std::string& bytes) { bytes.resize(bytes.size() - 6); }},
        {"a flipped bit", [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x10; }},
        {"another format", [](std::string& bytes) { bytes = R"({"language":"en"})"; }},
        {"a wrong checksum", [](std::string& bytes) { bytes.back() ^= 0x01; }},
    };
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        // A new application for each case, so a file set aside in one does not show up in the
        // next.
        TestApplication application;
        PlayerPrefs::SetString("language", "en");
        PlayerPrefs::Save();
        const std::string file = application.Settings().PreferencesFile;
        std::string bytes = ReadTextFile(file);
        damage.apply(bytes);
        WriteTextFile(file, bytes);

        // Created before the restart, so the report is caught whether it comes while starting or
        // on the first read.
        const ConsoleCapture console;
        application.Restart();
        EXPECT_FALSE(PlayerPrefs::HasKey("language"));
        const auto entries = console.Entries();
        ASSERT_EQ(entries.size(), 1U);
        EXPECT_EQ(entries[0].Kind, ConsoleEntryKind::Error);
        EXPECT_NE(entries[0].Text.find("The preferences file " + file + " cannot be read"), std::string::npos)
            << entries[0].Text;

        // The damaged bytes are kept aside, untouched, and the next save writes a sound file.
        const auto beside = FilesBeside(file);
        // One file in the folder means that the damaged one was moved to its new name, not copied.
        ASSERT_EQ(beside.size(), 1U);
        EXPECT_EQ(beside[0].string().rfind("PlayerPrefs.bin.damaged-", 0), 0U);
        // Compares with the bytes as they were after the damage, so nothing may be repaired or
        // rewritten on the way.
        EXPECT_EQ(ReadTextFile(fs::path(file).parent_path() / beside[0]), bytes);
        PlayerPrefs::SetString("language", "ru");
        PlayerPrefs::Save();
        application.Restart();
        EXPECT_EQ(PlayerPrefs::GetString("language"), "ru");
    }
}

TEST(PreferencesStoreTest, AFailedSaveThrowsAndKeepsTheValues)
{
    TestApplication application;
    PlayerPrefs::SetInt("kept", 1);
    const std::string file = application.Settings().PreferencesFile;
    fs::create_directories(file);  // a folder where the file should go: the rename must fail
    EXPECT_THROW(PlayerPrefs::Save(), IOException);
    // The failed save must not lose what is in memory, as the second save below writes it without
    // setting it again.
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    // Removes the folder only if it is empty, so this would throw if the failed save had left
    // something inside.
    fs::remove(file);
    PlayerPrefs::Save();
    application.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
}

TEST(PreferencesStoreTest, KeysCannotHoldNulAndNothingWorksWithoutAnApplication)
{
    {
        TestApplication application;
        // A NUL is refused in a key, although a text value may hold one.
        EXPECT_THROW(PlayerPrefs::SetInt(std::string("a\0b", 3), 1), ArgumentException);
    }
    // The application ended with the block above, so both reading and writing must now throw.
    EXPECT_THROW((void)PlayerPrefs::GetInt("any"), InvalidOperationException);
    EXPECT_THROW(PlayerPrefs::SetInt("any", 1), InvalidOperationException);
}

TEST(PreferencesStoreTest, OneApplicationAtATime)
{
    TestApplication application;
    const auto settings = application.Settings();
    // Uses a copy of the running application's settings. The refused second one must leave the
    // first as the current application.
    EXPECT_THROW(Application second(settings), InvalidOperationException);
    EXPECT_EQ(&Application::Current(), &application.Get());
}

}  // namespace
}  // namespace Vyr::Engine
