/*
 * Writes files into a test application's resources folder and checks that texts and textures are
 * found by relative path without extension. Paths that are missing, of the wrong kind or not in
 * plain form give an empty result, and an image that does not decode also leaves a warning on the
 * console.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/engine/Console.h"
#include "host/engine/Resources.h"
#include "tests/support/PngImage.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Engine
{
namespace
{

using Testing::TestApplication;
using Testing::WriteTextFile;

class ResourcesTest : public ::testing::Test
{
protected:
    // The path is relative to the resources folder and includes the extension, which the loading
    // calls leave out.
    void Put(const std::string& relative, const std::string& content)
    {
        WriteTextFile(application_.Settings().ResourcesPath + "/" + relative, content);
    }

    TestApplication application_;
};

TEST_F(ResourcesTest, TextsAreFoundByTheirPathWithoutExtension)
{
    Put("PackageInfo.txt", R"({"AppVer":1})");
    Put("Config/Languages.json", "[1]");
    // The extension .bytes sorts before .json because b comes before j, so this file is the one
    // found below.
    Put("Config/Languages.bytes", "later in byte order");
    Put("Config/Logo.png", Testing::SolidPng(1, 1, {1, 2, 3, 4}));

    const auto info = Resources::LoadText("PackageInfo");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Text(), R"({"AppVer":1})");
    EXPECT_EQ(info->Name(), "PackageInfo");
    // Of two text files of one name, the first extension in byte order wins.
    EXPECT_EQ(Resources::LoadText("Config/Languages")->Text(), "later in byte order");
    // The extension is not part of the name, and an image is no text.
    EXPECT_FALSE(Resources::LoadText("PackageInfo.txt").has_value());
    EXPECT_FALSE(Resources::LoadText("Config/Logo").has_value());
    EXPECT_FALSE(Resources::LoadText("Missing").has_value());
    EXPECT_FALSE(Resources::LoadText("Nowhere/Missing").has_value());

    const auto logo = Resources::LoadTexture("Config/Logo");
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->PixelAt(0, 0), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    // The name is the last part of the path, without folder or extension.
    EXPECT_EQ(logo->Name(), "Logo");
    EXPECT_FALSE(Resources::LoadTexture("PackageInfo").has_value());
}

TEST_F(ResourcesTest, PathsThatLeaveTheFolderFindNothing)
{
    // The file really exists, so an empty result for it cannot be put down to a missing file.
    WriteTextFile(application_ / "Secret.txt", "outside the resources");
    Put("Inner/Here.txt", "inside");
    // Not all of these leave the folder: "./Inner/Here" points at an existing text but is refused
    // for its dot segment, and the empty path and "Inner/" name no file.
    for (const char* path :
         {"../Secret", "Inner/../../Secret", "./Inner/Here", "", "/etc/hostname", "Inner/"})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::LoadText(path).has_value());
    }
    // The plain spelling finds the same text, so it is the form of the path that decides.
    EXPECT_TRUE(Resources::LoadText("Inner/Here").has_value());
}

TEST_F(ResourcesTest, ATextureThatDoesNotDecodeIsReportedAndNotLoaded)
{
    Put("Broken.png", "not a png");
    const ConsoleCapture console;
    // The failure shows as an empty result and a single warning, not as an exception.
    EXPECT_FALSE(Resources::LoadTexture("Broken").has_value());
    ASSERT_EQ(console.Entries().size(), 1U);
    EXPECT_EQ(console.Entries()[0].Kind, ConsoleEntryKind::Warning);
}

}  // namespace
}  // namespace Vyr::Engine
