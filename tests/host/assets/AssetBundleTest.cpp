#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/compression/Crc32.h"
#include "core/errors/Exception.h"
#include "host/assets/AssetSystem.h"
#include "host/assets/BundleLoading.h"
#include "host/assets/PackageManifest.h"
#include "host/engine/Application.h"
#include "host/engine/AssetBundle.h"
#include "host/engine/TextAsset.h"
#include "tests/host/assets/AssetTestPackages.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Assets
{
namespace
{

std::vector<std::byte> Bytes(std::string_view text)
{
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return {data, data + text.size()};
}

std::uint32_t CrcOf(std::span<const std::byte> bytes)
{
    return Crc32::Compute({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(AssetBundleTest, LoadsABundleAtAnOffsetWithItsCrcAndFindsAssetsByNameAndKind)
{
    const std::vector<Engine::BundleAsset> assets = {
        {"a.txt", Engine::BundleAssetKind::Text, Bytes("alpha")},
        {"logo.png", Engine::BundleAssetKind::Texture, Bytes(Testing::TinyPng())},
        {"b.txt", Engine::BundleAssetKind::Text, Bytes("beta")}};
    const std::vector<std::byte> bundle = Engine::EncodeAssetBundle(assets);
    const Testing::TempFolder folder;
    Testing::WriteTextFile(
        folder / "prefixed",
        std::string(10, '\0') + std::string(reinterpret_cast<const char*>(bundle.data()), bundle.size()));

    const auto loaded = LoadBundleFromFile(folder / "prefixed", CrcOf(bundle), 10);
    ASSERT_TRUE(loaded);
    const auto text =
        std::dynamic_pointer_cast<Engine::TextAsset>(FindAsset(*loaded, "a.txt", AssetKind::TextAsset));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "alpha");
    EXPECT_FALSE(FindAsset(*loaded, "a.txt", AssetKind::Texture2D));
    EXPECT_TRUE(FindAsset(*loaded, "logo.png", AssetKind::Texture2D));
    EXPECT_FALSE(FindAsset(*loaded, "none", AssetKind::TextAsset));
    EXPECT_EQ(AssetsOfKind(*loaded, AssetKind::TextAsset).size(), 2U);
    EXPECT_EQ(AssetsOfKind(*loaded, AssetKind::Texture2D).size(), 1U);

    EXPECT_FALSE(LoadBundleFromFile(folder / "prefixed", CrcOf(bundle) ^ 1U, 10));  // other bytes
    EXPECT_FALSE(LoadBundleFromFile(folder / "prefixed", 0, 0));         // the prefix read as bundle
    EXPECT_FALSE(LoadBundleFromFile(folder / "prefixed", 0, 1U << 20));  // past the end
    EXPECT_FALSE(LoadBundleFromFile("/nonexistent/bundle"));
    EXPECT_TRUE(LoadBundleFromMemory(bundle, CrcOf(bundle)));
    EXPECT_TRUE(
        AssetBundleCreateRequest::LoadFromFileAsync(folder / "prefixed", CrcOf(bundle), 10)->assetBundle());
}

TEST(AssetBundleTest, ManifestRoundTripsAndRefusesWhatDoesNotHold)
{
    PackageManifest manifest;
    manifest.PackageName = "Base";
    manifest.PackageVersion = "3";
    manifest.Bundles.push_back({"aot", std::string(32, 'a'), 1234, 0xFFFFFFFFU, 7, true, {"code", "x"}});
    manifest.Assets.push_back({"mscorlib.dll", AssetKind::TextAsset, "aot"});
    const PackageManifest read = PackageManifest::FromJson(manifest.ToJson());
    EXPECT_EQ(read.PackageName, "Base");
    ASSERT_EQ(read.Bundles.size(), 1U);
    EXPECT_EQ(read.Bundles[0].FileCRC, 0xFFFFFFFFU);
    EXPECT_EQ(read.Bundles[0].FileSize, 1234U);
    EXPECT_TRUE(read.Bundles[0].Encrypted);
    EXPECT_EQ(read.Bundles[0].Tags, (std::vector<std::string>{"code", "x"}));
    EXPECT_EQ(read.FindAsset("mscorlib.dll")->BundleName, "aot");

    const std::string hash(32, 'b');
    const std::vector<std::string> malformed{
        std::string("not json"),
        std::string(R"({"FileVersion": 2})"),
        R"({"FileVersion": 1, "Bundles": [{"BundleName": "a", "FileHash": "short"}]})",
        R"({"FileVersion": 1, "Bundles": [{"BundleName": "a", "FileHash": ")" + hash +
            R"(", "FileSize": -1}]})",
        R"({"FileVersion": 1, "Bundles": [], "Assets": [{"Address": "x", "BundleName": "none"}]})",
        R"({"FileVersion": 1, "Bundles": [{"BundleName": "a", "FileHash": ")" + hash +
            R"("}, {"BundleName": "a", "FileHash": ")" + hash + R"("}]})",
    };
    for (const std::string& json : malformed)
    {
        EXPECT_THROW((void)PackageManifest::FromJson(json), FormatException) << json;
    }
}

TEST(AssetBundleTest, PackageFileNamesAreSafe)
{
    EXPECT_EQ(PackageFiles::ManifestFileName("Base", "12"), "Base_12.json");
    EXPECT_EQ(PackageFiles::HashFileName("Base", "12"), "Base_12.hash");
    EXPECT_EQ(PackageFiles::VersionFileName("Base"), "Base.version");
    for (const char* bad : {"", "..", ".hidden", "a/b", "a\\b", "a b", "1?2"})
    {
        EXPECT_FALSE(PackageFiles::IsSafeName(bad)) << bad;
    }
    EXPECT_TRUE(PackageFiles::IsSafeName("2024.1-rc_2"));
}

TEST(AssetBundleTest, RootsFollowTheRunningApplicationUnlessSet)
{
    AssetSystem::SetBuildinRoot({});
    AssetSystem::SetCacheRoot({});
    {
        const Testing::TestApplication application;
        EXPECT_EQ(AssetSystem::GetBuildinRoot(), Engine::Application::StreamingAssetsPath() + "/Packages");
        EXPECT_EQ(AssetSystem::GetCacheRoot(), Engine::Application::PersistentDataPath() + "/AssetCache");
        AssetSystem::SetCacheRoot("/elsewhere");
        EXPECT_EQ(AssetSystem::GetCacheRoot(), "/elsewhere");
        AssetSystem::SetCacheRoot({});
    }
    EXPECT_EQ(AssetSystem::ConvertToWWWPath("/a/b/../c"), "file:///a/c");
}

}  // namespace
}  // namespace Vyr::Assets
