/*
 * Writes bundles of text and texture assets, loads them back from a file or from memory, and
 * checks that damaged or unreadable input gives a null bundle. SampleAssets feeds both the round
 * trip and the damage cases, and the tests rely on its order and contents.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/AssetBundle.h"
#include "host/engine/TextAsset.h"
#include "host/engine/Texture2D.h"
#include "tests/support/PngImage.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Engine
{
namespace
{

using Testing::ReadTextFile;
using Testing::TempFolder;
using Testing::WriteTextFile;

// The length comes from size(), not from a terminator, so PNG data with zero bytes in it is copied
// whole.
std::vector<std::byte> Bytes(const std::string& text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

// The order matters: the round trip expects the names in this order and reads the assets by index,
// 0 for the text, 1 for the texture and 2 for the empty text.
std::vector<BundleAsset> SampleAssets()
{
    return {
        {"readme", BundleAssetKind::Text, Bytes("hello bundle")},
        {"logo", BundleAssetKind::Texture, Bytes(Testing::SolidPng(2, 3, {5, 6, 7, 8}))},
        {"empty", BundleAssetKind::Text, {}},
    };
}

TEST(AssetBundleTest, AWrittenBundleLoadsEveryAssetAsItsKind)
{
    const TempFolder folder;
    const std::string path = folder / "bundles/sample.bundle";
    WriteAssetBundle(path, SampleAssets());
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"readme", "logo", "empty"}));

    std::shared_ptr<EngineObject> logo = bundle->LoadAllAssets()[1];
    const auto* text = dynamic_cast<const TextAsset*>(bundle->LoadAllAssets()[0].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "hello bundle");
    // The cast is to a reference, so an asset of the wrong kind throws std::bad_cast here instead
    // of giving a null pointer to read through.
    EXPECT_EQ(dynamic_cast<const TextAsset&>(*bundle->LoadAllAssets()[2]).Text(), "");

    // The loaded objects outlive the bundle.
    bundle.reset();
    const auto* texture = dynamic_cast<const Texture2D*>(logo.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Height(), 3);
    // In an image 2 wide and 3 high, (1, 2) is the far corner.
    EXPECT_EQ(texture->PixelAt(1, 2), (std::array<std::uint8_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(texture->Name(), "logo");
}

TEST(AssetBundleTest, ADamagedOrMissingBundleDoesNotLoad)
{
    const std::vector<std::byte> good = EncodeAssetBundle(SampleAssets());
    // Copies the sound bytes on each call, so the changes do not add up from case to case.
    const auto damaged = [&](auto change)
    {
        auto bytes = good;
        change(bytes);
        return bytes;
    };
    // In order: no bytes, the last byte cut off, cut to 20 bytes, another first byte, one bit
    // flipped in the middle, and a zero byte inserted four bytes before the end. The last case is
    // an unaltered encoding: the encoder accepts a texture that is no PNG, and it is the load that
    // turns it down.
    const std::vector<std::vector<std::byte>> cases = {
        {},
        damaged([](auto& bytes) { bytes.resize(bytes.size() - 1); }),
        damaged([](auto& bytes) { bytes.resize(20); }),
        damaged([](auto& bytes) { bytes[0] = std::byte{'X'}; }),
        damaged([](auto& bytes) { bytes[bytes.size() / 2] ^= std::byte{0x40}; }),
        damaged([](auto& bytes) { bytes.insert(bytes.end() - 4, std::byte{0}); }),
        EncodeAssetBundle(std::vector<BundleAsset>{{"bad", BundleAssetKind::Texture, Bytes("not a png")}}),
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(AssetBundle::LoadFromMemory(cases[i]), nullptr);
    }
    // The unchanged bytes load, so the nulls above come from the changes.
    EXPECT_NE(AssetBundle::LoadFromMemory(good), nullptr);

    const TempFolder folder;
    EXPECT_EQ(AssetBundle::LoadFromFile(folder / "missing.bundle"), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromFile(folder.Path().string()), nullptr);
}

TEST(AssetBundleTest, AssetsNeedNamesAndAnEmptyBundleIsABundle)
{
    EXPECT_THROW((void)EncodeAssetBundle(std::vector<BundleAsset>{{"", BundleAssetKind::Text, {}}}),
                 ArgumentException);
    // A bundle of no assets still has an encoding that loads, unlike the zero bytes in the damage
    // cases.
    const auto empty = AssetBundle::LoadFromMemory(EncodeAssetBundle({}));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->LoadAllAssets().empty());
}

}  // namespace
}  // namespace Vyr::Engine
