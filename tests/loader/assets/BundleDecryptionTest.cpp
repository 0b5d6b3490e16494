/*
 * Checks the two ways in which stored bundle bytes differ from plain ones: a prefix of ten zero
 * bytes that loading skips, and a scramble with a key that undoes itself when applied again. The
 * tests make the stored form from known plain content, load it through the matching class and
 * compare the result with the original. The CRC handed to a loader is that of the plain bundle,
 * not of the stored bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/compression/Crc32.h"
#include "core/errors/Exception.h"
#include "host/assets/BundleLoading.h"
#include "host/engine/AssetBundle.h"
#include "host/engine/TextAsset.h"
#include "loader/assets/BundleKey.h"
#include "loader/assets/BundleStream.h"
#include "loader/assets/FileOffsetDecryption.h"
#include "loader/assets/FileOffsetEncryption.h"
#include "loader/assets/WebDecryption.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Client
{
namespace
{

using Assets::AssetKind;
using Testing::ReadTextFile;
using Testing::TempFolder;
using Testing::WriteTextFile;

std::vector<std::byte> Bytes(std::string_view text)
{
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return {data, data + text.size()};
}

// Takes the length from the span, so zero bytes such as those of the prefix are kept instead of
// ending the string.
std::string Text(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A bundle of two text assets whose names and contents the tests know, which makes a wrong offset
// or key show up as a failed load.
std::vector<std::byte> SampleBundle()
{
    return Engine::EncodeAssetBundle(
        std::vector<Engine::BundleAsset>{{"a.txt", Engine::BundleAssetKind::Text, Bytes("alpha")},
                                         {"b.dll", Engine::BundleAssetKind::Text, Bytes("beta bytes")}});
}

std::uint32_t CrcOf(std::span<const std::byte> bytes)
{
    return Crc32::Compute({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(BundleDecryptionTest, PrefixedBundleLoadsLikeThePlainOne)
{
    const TempFolder folder;
    const std::vector<std::byte> plain = SampleBundle();
    WriteTextFile(folder / "plain.bundle", Text(plain));
    FileOffsetEncryption encryption;
    const Assets::EncryptResult stored = encryption.Encrypt({"sample", folder / "plain.bundle"});
    ASSERT_TRUE(stored.Encrypted);
    // The stored form is the plain bundle moved back by ten bytes: a plain bundle of 100 bytes
    // would be stored as 110.
    ASSERT_EQ(stored.EncryptedData.size(), plain.size() + 10);
    EXPECT_TRUE(std::all_of(stored.EncryptedData.begin(), stored.EncryptedData.begin() + 10,
                            [](std::byte b) { return b == std::byte{0}; }));
    WriteTextFile(folder / "stored.bundle", Text(stored.EncryptedData));

    FileOffsetDecryption decryption;
    EXPECT_EQ(FileOffsetDecryption::GetFileOffset(), 10U);
    // The CRC leaves the prefix out, so the loader has to skip the offset before it checks the
    // content.
    const Assets::DecryptFileInfo info{"sample", folder / "stored.bundle", CrcOf(plain)};
    const auto loaded = decryption.LoadAssetBundle(info).Result;
    const auto direct = Assets::LoadBundleFromFile(folder / "plain.bundle", CrcOf(plain));
    ASSERT_TRUE(loaded && direct);
    EXPECT_EQ(loaded->GetAllAssetNames(), direct->GetAllAssetNames());
    EXPECT_EQ(std::dynamic_pointer_cast<Engine::TextAsset>(
                  Assets::FindAsset(*loaded, "b.dll", AssetKind::TextAsset))
                  ->Text(),
              "beta bytes");

    // The request is complete as soon as it is returned; nothing here steps frames to finish it.
    const auto request = decryption.LoadAssetBundleAsync(info).CreateRequest;
    ASSERT_TRUE(request && request->isDone() && request->assetBundle());
    EXPECT_EQ(request->assetBundle()->GetAllAssetNames(), direct->GetAllAssetNames());

    // A wrong CRC, or the file read without the offset, loads nothing.
    EXPECT_FALSE(decryption.LoadAssetBundle({"sample", folder / "stored.bundle", CrcOf(plain) ^ 1U}).Result);
    EXPECT_FALSE(Assets::LoadBundleFromFile(folder / "stored.bundle"));

    // The fallback answers with an empty result, neither bundle nor request, while the two raw
    // reads throw.
    const Assets::DecryptResult fallback = decryption.LoadAssetBundleFallback(info);
    EXPECT_FALSE(fallback.Result);
    EXPECT_FALSE(fallback.CreateRequest);
    EXPECT_THROW((void)decryption.ReadFileData(info), NotImplementedException);
    EXPECT_THROW((void)decryption.ReadFileText(info), NotImplementedException);
}

// An empty file is still marked as encrypted and becomes the bare prefix, 0 + 10 bytes. A missing
// file throws instead of giving an empty result.
TEST(BundleDecryptionTest, EncryptingAnEmptyOrMissingFile)
{
    const TempFolder folder;
    WriteTextFile(folder / "empty", "");
    FileOffsetEncryption encryption;
    const Assets::EncryptResult empty = encryption.Encrypt({"empty", folder / "empty"});
    EXPECT_TRUE(empty.Encrypted);
    EXPECT_EQ(empty.EncryptedData, std::vector<std::byte>(10, std::byte{0}));
    EXPECT_THROW((void)encryption.Encrypt({"missing", folder / "missing"}), IOException);
}

TEST(BundleDecryptionTest, BundleStreamUnscramblesOnlyWhatItRead)
{
    const TempFolder folder;
    std::string scrambled = "plain text";
    for (char& c : scrambled)
    {
        // XOR with the same key value both scrambles and unscrambles, so the test can prepare the
        // file without a writer class.
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ BundleKey::Value());
    }
    WriteTextFile(folder / "scrambled", scrambled);

    BundleStream stream(folder / "scrambled", FileMode::Open);
    // The 0xEE filler marks the places a read must not touch.
    std::vector<std::uint8_t> buffer(16, 0xEE);
    // Five bytes are read to position 3, so only indexes 3 to 7 change. An unscramble over the
    // whole buffer would damage the filler on either side.
    ASSERT_EQ(stream.Read(buffer, 3, 5), 5);
    EXPECT_EQ(std::string(buffer.begin() + 3, buffer.begin() + 8), "plain");
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 3, [](std::uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(std::all_of(buffer.begin() + 8, buffer.end(), [](std::uint8_t b) { return b == 0xEE; }));
    // Sixteen bytes are asked for but only 5 of the 10 are left. The return value, not the
    // requested count, limits what is unscrambled.
    ASSERT_EQ(stream.Read(buffer, 0, 16), 5);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 5), " text");

    const std::vector<std::uint8_t> before = buffer;
    // At the end of the file nothing is read, so the text from the last read must stay as it is.
    EXPECT_EQ(stream.Read(buffer, 0, 16), 0);
    EXPECT_EQ(buffer, before);
}

TEST(BundleDecryptionTest, ScramblingTwiceGivesTheBytesBackAndWebLoadsLeaveTheirInput)
{
    std::vector<std::uint8_t> bytes = {0, 1, 2, 0xA7, 0xFF, 42};
    const std::vector<std::uint8_t> original = bytes;
    BundleKey::Apply(bytes);
    // Without this check a scramble that changes nothing would also pass the round trip below.
    EXPECT_NE(bytes, original);
    BundleKey::Apply(bytes);
    EXPECT_EQ(bytes, original);

    const std::vector<std::byte> plain = SampleBundle();
    std::vector<std::byte> scrambled = plain;
    BundleKey::Apply({reinterpret_cast<std::uint8_t*>(scrambled.data()), scrambled.size()});
    // The loader gets this copy while `scrambled` stays as the reference; they can only remain
    // equal if the loader unscrambles bytes of its own.
    const std::vector<std::byte> handedOver = scrambled;
    WebDecryption web;
    const auto loaded = web.LoadAssetBundle({"sample", CrcOf(plain), handedOver}).Result;
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(Assets::FindAsset(*loaded, "a.txt", AssetKind::TextAsset));
    EXPECT_EQ(handedOver, scrambled);
}

}  // namespace
}  // namespace Vyr::Client
