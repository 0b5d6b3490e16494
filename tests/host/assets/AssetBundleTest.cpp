#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/assets/AssetBundle.h"
#include "host/assets/AssetSystem.h"
#include "host/assets/PackageManifest.h"
#include "host/engine/Application.h"
#include "tests/host/assets/AssetTestPackages.h"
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

TEST(AssetBundleTest, RoundTripsEveryKind)
{
    const std::vector<std::byte> built =
        AssetBundle::Build({{"a.txt", {AssetKind::TextAsset, Bytes("alpha")}},
                            {"empty.txt", {AssetKind::TextAsset, {}}},
                            {"logo.png", {AssetKind::Texture2D, Bytes(Testing::TinyPng())}}});
    const auto bundle = AssetBundle::LoadFromMemory(built);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"a.txt", "empty.txt", "logo.png"}));
    const auto text = std::dynamic_pointer_cast<TextAsset>(bundle->LoadAsset("a.txt", AssetKind::TextAsset));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "alpha");
    EXPECT_EQ(bundle->LoadAsset("a.txt", AssetKind::TextAsset), text);  // built once, then shared
    EXPECT_FALSE(bundle->LoadAsset("a.txt", AssetKind::Texture2D));
    EXPECT_FALSE(bundle->LoadAsset("none", AssetKind::TextAsset));
    EXPECT_EQ(bundle->LoadAllAssets(AssetKind::TextAsset).size(), 2U);
    EXPECT_EQ(bundle->LoadAllAssets(AssetKind::Texture2D).size(), 1U);
}

TEST(AssetBundleTest, DamagedBundlesLoadAsNothing)
{
    const std::vector<std::byte> good =
        AssetBundle::Build({{"a.txt", {AssetKind::TextAsset, Bytes("alpha")}}});
    std::vector<std::byte> badMagic = good;
    badMagic[0] = std::byte{'X'};
    std::vector<std::byte> badKind = good;
    badKind[8 + 4 + 2 + 5] = std::byte{9};
    std::vector<std::byte> pastEnd = good;
    pastEnd.resize(good.size() - 1);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::vector<std::byte>>>{
             {"empty", {}},
             {"magic", badMagic},
             {"kind", badKind},
             {"truncated", pastEnd},
             {"header only", std::vector<std::byte>(good.begin(), good.begin() + 14)}})
    {
        EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes)) << name;
    }
    EXPECT_FALSE(AssetBundle::LoadFromFile("/nonexistent/bundle"));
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
    for (const std::string& json : std::vector<std::string>{
             std::string("not json"),
             std::string(R"({"FileVersion": 2})"),
             R"({"FileVersion": 1, "Bundles": [{"BundleName": "a", "FileHash": "short"}]})",
             R"({"FileVersion": 1, "Bundles": [{"BundleName": "a", "FileHash": ")" + hash +
                 R"(", "FileSize": -1}]})",
             R"({"FileVersion": 1, "Bundles": [], "Assets": [{"Address": "x", "BundleName": "none"}]})",
             R"({"FileVersion": 1, "Bundles": [{"BundleName": "a", "FileHash": ")" + hash +
                 R"("}, {"BundleName": "a", "FileHash": ")" + hash + R"("}]})",
         })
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
        EXPECT_EQ(AssetSystem::GetCacheRoot(), Engine::Application::PersistentDataPath() + "/Packages");
        AssetSystem::SetCacheRoot("/elsewhere");
        EXPECT_EQ(AssetSystem::GetCacheRoot(), "/elsewhere");
        AssetSystem::SetCacheRoot({});
    }
    EXPECT_EQ(AssetSystem::ConvertToWWWPath("/a/b/../c"), "file:///a/c");
}

}  // namespace
}  // namespace Vyr::Assets
