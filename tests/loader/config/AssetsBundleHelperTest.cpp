/*
 * Checks where the loader's asset helpers look for files and what they hand back when a lookup
 * fails. Each test writes files into the folders named by a `TestApplication`'s settings, then
 * calls the static helpers, which get only relative names. Content differs by location
 * ("packaged", "built in", "updated"), so the returned value shows which copy was chosen. Failures
 * differ by call: text and byte loads throw, textures and packaged reads give an empty optional,
 * and a missing bundle gives an empty map with a warning. Existence answers and `Define::IsAsync`
 * outlive a single test, so file names and flag changes matter across tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/AssetBundle.h"
#include "host/engine/Console.h"
#include "host/engine/TextAsset.h"
#include "loader/config/AssetsBundleHelper.h"
#include "loader/config/Define.h"
#include "loader/config/PackagedAssetsHelper.h"
#include "tests/support/PngImage.h"
#include "tests/support/TestApplication.h"

namespace Vyr
{
namespace
{

using Engine::ConsoleCapture;
using Engine::ConsoleEntryKind;
using Pixel = std::array<std::uint8_t, 4>;
using Testing::SolidPng;
using Testing::TestApplication;
using Testing::WriteTextFile;

// Copies exactly `text.size()` bytes, so embedded zeros survive and a temporary string may be
// passed.
std::vector<std::byte> Bytes(const std::string& text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

class AssetsBundleHelperTest : public ::testing::Test
{
protected:
    void Packaged(const std::string& relative, const std::string& content) const
    {
        WriteTextFile(application_.Settings().StreamingAssetsPath + "/" + relative, content);
    }
    void BuiltIn(const std::string& relative, const std::string& content) const
    {
        WriteTextFile(application_.Settings().ResourcesPath + "/" + relative, content);
    }

    // GoogleTest builds a new fixture for each test, so files written through `Packaged` and
    // `BuiltIn` belong to one test's application.
    TestApplication application_;
};

TEST_F(AssetsBundleHelperTest, PackagedFilesComeFirstThenBuiltInResourcesByName)
{
    Packaged("PackageInfo.txt", R"({"AppVer":"packaged"})");
    BuiltIn("PackageInfo.txt", R"({"AppVer":"built in"})");
    BuiltIn("LanguagePackageConfigCategory.json", R"({"list":[]})");
    // The explicit length 3 is needed: without it the string would end at the zero byte and hold
    // only `\x01`.
    BuiltIn("Seed.bytes", std::string("\x01\x00\xFF", 3));

    EXPECT_EQ(AssetsBundleHelper::LoadText("PackageInfo.txt"), R"({"AppVer":"packaged"})");
    EXPECT_EQ(AssetsBundleHelper::LoadText("LanguagePackageConfigCategory.json"), R"({"list":[]})");
    // The built-in resource is named without folder and extension.
    EXPECT_EQ(AssetsBundleHelper::LoadText("Config/LanguagePackageConfigCategory.txt"), R"({"list":[]})");
    // "Seed.bin" finds "Seed.bytes" because the extension plays no part in the built-in lookup;
    // the zero and the 0xFF must come back unaltered.
    EXPECT_EQ(AssetsBundleHelper::ReadAllBytes("Seed.bin"), Bytes(std::string("\x01\x00\xFF", 3)));
    EXPECT_EQ(AssetsBundleHelper::ReadAllBytes("PackageInfo.txt"), Bytes(R"({"AppVer":"packaged"})"));

    EXPECT_THROW((void)AssetsBundleHelper::LoadText("Missing.txt"), IOException);
    EXPECT_THROW((void)AssetsBundleHelper::ReadAllBytes("Missing.txt"), IOException);
}

TEST_F(AssetsBundleHelperTest, TexturesDecodeFromPackagedBytesOrComeBuiltIn)
{
    Packaged("verres/StartBg.png", SolidPng(8, 4, {1, 1, 1, 255}));
    Packaged("verres/Broken.png", "not an image");
    BuiltIn("StartLogo.png", SolidPng(2, 2, {3, 3, 3, 255}));

    // The arguments 2, 2 do not fix the result's size: the decoded image brings its own, 8 by 4.
    const auto background = AssetsBundleHelper::LoadTexture2D("verres/StartBg.png", 2, 2);
    ASSERT_TRUE(background.has_value());
    EXPECT_EQ(background->Width(), 8);
    EXPECT_EQ(background->Height(), 4);
    const auto logo = AssetsBundleHelper::LoadTexture2D("StartLogo.png", 2, 2);
    ASSERT_TRUE(logo.has_value());
    // The parentheses around `Pixel{...}` keep the macro from splitting its argument at the
    // commas.
    EXPECT_EQ(logo->PixelAt(1, 1), (Pixel{3, 3, 3, 255}));
    // A file that exists but cannot be decoded gives the same empty result as one found nowhere;
    // neither throws.
    EXPECT_FALSE(AssetsBundleHelper::LoadTexture2D("verres/Broken.png", 2, 2).has_value());
    EXPECT_FALSE(AssetsBundleHelper::LoadTexture2D("Missing.png", 2, 2).has_value());
}

TEST_F(AssetsBundleHelperTest, PackagedPathsStayInsideThePackage)
{
    WriteTextFile(application_ / "outside.txt", "outside");
    EXPECT_FALSE(PackagedAssetsHelper::ReadAllBytes("../outside.txt").has_value());
    EXPECT_FALSE(PackagedAssetsHelper::FileExists("../outside.txt"));
    EXPECT_FALSE(PackagedAssetsHelper::ReadAllBytes("/etc/hostname").has_value());
    Packaged("folder/inside.txt", "inside");
    // "folder" exists by now, but as a directory, so there are no bytes to read.
    EXPECT_FALSE(PackagedAssetsHelper::ReadAllBytes("folder").has_value());
    EXPECT_EQ(PackagedAssetsHelper::ReadAllBytes("folder/inside.txt"), Bytes("inside"));
}

TEST_F(AssetsBundleHelperTest, TheFirstExistenceAnswerForAPathIsKept)
{
    // The cache lives as long as the process: names unique to this test.
    EXPECT_FALSE(PackagedAssetsHelper::FileExists("late-arrival.txt"));
    // The file must arrive after the first query, which has already stored "false". `ReadAllBytes`
    // still finds it, so it does not rely on the stored answer.
    Packaged("late-arrival.txt", "now here");
    EXPECT_FALSE(PackagedAssetsHelper::FileExists("late-arrival.txt"));
    EXPECT_TRUE(PackagedAssetsHelper::ReadAllBytes("late-arrival.txt").has_value());

    Packaged("early.txt", "here");
    EXPECT_TRUE(PackagedAssetsHelper::FileExists("early.txt"));
    // The opposite case: "true" outlasts the file, so a positive answer does not promise that a
    // later read succeeds.
    std::filesystem::remove(application_.Settings().StreamingAssetsPath + "/early.txt");
    EXPECT_TRUE(PackagedAssetsHelper::FileExists("early.txt"));
}

TEST_F(AssetsBundleHelperTest, BundlesLoadFromTheHotUpdateFolderElseThePackagedOne)
{
    const std::vector<Engine::BundleAsset> assets{
        {"config", Engine::BundleAssetKind::Text, Bytes("packaged")}};
    Engine::WriteAssetBundle(application_.Settings().StreamingAssetsPath + "/ui.bundle", assets);
    const auto loaded = AssetsBundleHelper::LoadBundle("ui.bundle");
    ASSERT_EQ(loaded.size(), 1U);
    // The cast to a reference throws `std::bad_cast` if the asset is not a `TextAsset`, which
    // fails the test.
    EXPECT_EQ(dynamic_cast<const Engine::TextAsset&>(*loaded.at("config")).Text(), "packaged");

    // Capturing starts after the successful load, so the single entry counted below comes from the
    // missing bundle.
    const ConsoleCapture console;
    EXPECT_TRUE(AssetsBundleHelper::LoadBundle("missing.bundle").empty());
    ASSERT_EQ(console.Entries().size(), 1U);
    EXPECT_EQ(console.Entries()[0],
              (Engine::ConsoleEntry{ConsoleEntryKind::Warning, "assets bundle not found: missing.bundle"}));

    // Writing two assets named "a" is accepted; the clash surfaces on loading, where assets are
    // looked up by name.
    Engine::WriteAssetBundle(application_.Settings().StreamingAssetsPath + "/twice.bundle",
                             std::vector<Engine::BundleAsset>{{"a", Engine::BundleAssetKind::Text, {}},
                                                              {"a", Engine::BundleAssetKind::Text, {}}});
    EXPECT_THROW((void)AssetsBundleHelper::LoadBundle("twice.bundle"), ArgumentException);

    // "ui.bundle" is still in place and loaded above, so the empty result comes from the flag
    // alone. The flag is static, hence the return to true for later tests.
    Define::IsAsync = false;
    const auto synchronous = AssetsBundleHelper::LoadBundle("ui.bundle");
    Define::IsAsync = true;
    EXPECT_TRUE(synchronous.empty());
}

TEST(AssetsBundleHelperPhoneTest, OnAPhoneAnUpdatedBundleInTheHotUpdateFolderWins)
{
    // The platform is set through the callback while the application is being constructed, so this
    // test makes its own instead of using the fixture.
    const TestApplication application([](Engine::ApplicationSettings& settings)
                                      { settings.Platform = Engine::RuntimePlatform::Android; });
    const auto bundle = [](const char* text) {
        return std::vector<Engine::BundleAsset>{{"config", Engine::BundleAssetKind::Text, Bytes(text)}};
    };
    Engine::WriteAssetBundle(application.Settings().StreamingAssetsPath + "/ui.bundle", bundle("packaged"));
    // The hot-update copy lies in "Vyr" under the persistent data path. Both bundles share file
    // and asset names, so only the text tells them apart.
    Engine::WriteAssetBundle(application.Settings().PersistentDataPath + "/Vyr/ui.bundle", bundle("updated"));
    const auto loaded = AssetsBundleHelper::LoadBundle("ui.bundle");
    EXPECT_EQ(dynamic_cast<const Engine::TextAsset&>(*loaded.at("config")).Text(), "updated");
}

}  // namespace
}  // namespace Vyr
