/*
 * Covers XOR scrambling of text, buffers and files, AES and RSA encryption, the parser for DER
 * public keys, and Base64. Results are compared with known vectors, a round trip or exact error
 * messages. File tests work in temporary folders, and the AES key test registers a recording log
 * to count the errors reported. RSA and the key parser take Base64 text, so strict Base64 decoding
 * underlies both.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "core/crypto/EncryptHelper.h"
#include "core/errors/CryptographicException.h"
#include "core/logging/Logger.h"
#include "core/text/Base64.h"
#include "core/text/StringHelper.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/RsaKeyPair.h"
#include "tests/support/TempFolder.h"

namespace Vyr
{
namespace
{

using Testing::ReadTextFile;
using Testing::RsaKeyPair;
using Testing::TempFolder;
using Testing::WriteTextFile;

TEST(EncryptHelperTest, TextXorRoundTripsAndRepeatsTheKey)
{
    const std::string text = "\xE4\xBD\xA0 hello";
    EXPECT_EQ(EncryptHelper::DoDecrypt(EncryptHelper::DoEncrypt(text, "k3y"), "k3y"), text);

    // Key bytes 0, 1, 0 for a three-byte text.
    const std::vector<std::uint8_t> xored = Base64::Decode(EncryptHelper::DoEncrypt("abc", "\x01\x02"));
    // The key index wraps at the key length: position 2 uses key byte 2 % 2 = 0, which is 1.
    EXPECT_EQ(xored, (std::vector<std::uint8_t>{'a' ^ 1, 'b' ^ 2, 'c' ^ 1}));

    // Decoding Base64 comes before the XOR, so malformed input fails whatever the key is.
    EXPECT_THROW((void)EncryptHelper::DoDecrypt("not base64!", "k"), FormatException);
}

TEST(EncryptHelperTest, XorEncryptDecryptWorksInPlace)
{
    std::vector<std::uint8_t> data{1, 2, 3};
    const std::vector<std::uint8_t> key{0xFF};
    // The call returns a reference to its own argument, so callers who need the original bytes
    // must copy them first.
    std::vector<std::uint8_t>& result = EncryptHelper::XorEncryptDecrypt(data, key);
    EXPECT_EQ(&result, &data);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0xFE, 0xFD, 0xFC}));
    // An empty key fails only when there is a byte to combine with it; empty data passes, as shown
    // below.
    EXPECT_THROW(EncryptHelper::XorEncryptDecrypt(data, {}), IndexOutOfRangeException);
    std::vector<std::uint8_t> empty;
    EXPECT_TRUE(EncryptHelper::XorEncryptDecrypt(empty, {}).empty());
}

TEST(EncryptHelperTest, FileFormsUseOnlyTheHighByte)
{
    TempFolder folder;
    const std::string a = folder / "a.bin";
    const std::string b = folder / "b.bin";
    WriteTextFile(a, "scramble me");
    WriteTextFile(b, "scramble me");
    // Only the bits above the low eight count: 0x5A01 and 0x5AFE both scramble with 0x5A, so the
    // two files come out equal.
    EncryptHelper::DoEncryptFile(a, 0x5A01);
    EncryptHelper::DoEncryptFile(b, 0x5AFE);
    EXPECT_EQ(ReadTextFile(a), ReadTextFile(b));
    EXPECT_NE(ReadTextFile(a), "scramble me");

    const std::vector<std::uint8_t> back = EncryptHelper::DoDecryptFile(a, 0x5A77);
    EXPECT_EQ(std::string(back.begin(), back.end()), "scramble me");
    EXPECT_NE(ReadTextFile(a), "scramble me") << "the reading form leaves the file alone";

    // The high byte is 0, and XOR with 0 leaves every byte as it was, so b still equals the
    // scrambled a.
    EncryptHelper::DoEncryptFile(b, 0x00FF);
    EXPECT_EQ(ReadTextFile(b), ReadTextFile(a)) << "a zero high byte changes nothing";
    // Just a.bin and b.bin may remain after the files have been rewritten.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2)
        << "no temporary left";
    EXPECT_THROW(EncryptHelper::DoEncryptFile(folder / "missing", 0x0100), IOException);
}

TEST(EncryptHelperTest, StreamingUnscramblerReportsEveryBlock)
{
    TempFolder folder;
    std::string content(20000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
    {
        content[i] = static_cast<char>(i * 7);
    }
    WriteTextFile(folder.Path() / "in", content);
    // The target already exists with other content, which must be replaced completely.
    WriteTextFile(folder.Path() / "out", "old target");

    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    EncryptHelper::DoDecryptFile(folder / "in", folder / "out", 0x3300,
                                 [&](std::int64_t total, std::int64_t done)
                                 { calls.emplace_back(total, done); });
    // The callback gets the total and the running sum after each block: two blocks of 8192, then
    // the remaining 3616 bytes to reach 20000.
    EXPECT_EQ(calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                         {20000, 8192}, {20000, 16384}, {20000, 20000}}));
    const std::string out = ReadTextFile(folder.Path() / "out");
    ASSERT_EQ(out.size(), content.size());
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        ASSERT_EQ(static_cast<char>(out[i] ^ 0x33), content[i]) << i;
    }
    // XOR is its own inverse, so the same call restores the content. The key differs only in its
    // low byte, and the callback may be left out.
    EncryptHelper::DoDecryptFile(folder / "out", folder / "back", 0x33AA);
    EXPECT_EQ(ReadTextFile(folder.Path() / "back"), content);
}

TEST(EncryptHelperTest, StreamingUnscramblerRefusesMissingSourceAndItself)
{
    TempFolder folder;
    EXPECT_THROW(EncryptHelper::DoDecryptFile(folder / "missing", folder / "out", 1), IOException);
    // The source has to be opened before the target is created, or a failed call would leave an
    // empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out"));

    WriteTextFile(folder.Path() / "same", "keep me");
    // Both paths lead to one file though the strings differ, so comparing the text of the paths is
    // not enough. Opening the target for writing first would wipe the source.
    EXPECT_THROW(EncryptHelper::DoDecryptFile(folder / "same", folder / "./same", 0x0100), ArgumentException);
    EXPECT_EQ(ReadTextFile(folder.Path() / "same"), "keep me");
}

TEST(EncryptHelperTest, CheckAesKeyAcceptsOnlyAesSizes)
{
    Logger logger;
    logger.Register();
    // Collects log entries in memory so that the errors can be counted and read below.
    const auto sink = std::make_shared<Testing::RecordingLog>();
    logger.SetILog(sink);

    for (const std::size_t size : {16, 24, 32})
    {
        // Only the size is judged; the key bytes are all zero here.
        EXPECT_TRUE(EncryptHelper::CheckAesKey(std::vector<std::uint8_t>(size))) << size;
    }
    for (const std::size_t size : {0, 15, 17, 31, 33})
    {
        EXPECT_FALSE(EncryptHelper::CheckAesKey(std::vector<std::uint8_t>(size))) << size;
    }
    // A key of the wrong size gives an empty string and a log entry, not an exception.
    EXPECT_EQ(EncryptHelper::AesEncrypt("text", "short"), "");
    const auto entries = sink->Entries();
    // Five refused sizes plus the failed AesEncrypt make six entries, so accepted keys log
    // nothing.
    ASSERT_EQ(entries.size(), 6U);
    EXPECT_EQ(entries[0].Operation, "Error");
    // Only the first line is compared, because the entry may go on after a line break.
    EXPECT_EQ(entries[0].Text.substr(0, entries[0].Text.find('\n')), "key的长度不对");
    logger.Destroy();
}

TEST(EncryptHelperTest, AesEncryptMatchesTheStandardVector)
{
    // FIPS-197 appendix C.1, followed by one block of PKCS#7 padding.
    std::vector<std::uint8_t> key(16);
    std::string plain(16, '\0');
    for (std::size_t i = 0; i < 16; ++i)
    {
        key[i] = static_cast<std::uint8_t>(i);
        // Gives the bytes 00, 11, 22 up to FF.
        plain[i] = static_cast<char>(i * 0x11);
    }
    const std::vector<std::uint8_t> cipher = Base64::Decode(EncryptHelper::AesEncrypt(plain, key));
    // Padding is added even when the input fills its block exactly, so 16 bytes become 32.
    ASSERT_EQ(cipher.size(), 32U);
    EXPECT_EQ(ByteHelper::ToHex(std::span(cipher).first(16), "x2"), "69c4e0d86a7b0430d8cdb78070b4c55a");

    // The empty text still yields one block made up of padding. The keys of 32 and 24 bytes cover
    // the other two AES sizes.
    EXPECT_EQ(Base64::Decode(EncryptHelper::AesEncrypt("", std::string(32, 'k'))).size(), 16U);
    EXPECT_EQ(Base64::Decode(EncryptHelper::AesEncrypt("abc", std::string(24, 'k'))).size(), 16U);
}

TEST(EncryptHelperTest, RsaEncryptsTheBase64OfTheInput)
{
    const RsaKeyPair pair(1024);
    const std::string cipher = EncryptHelper::RsaEncrypt("secret header", pair.PublicKey());
    EXPECT_EQ(Base64::Decode(cipher).size(), 128U);
    // Decryption gives Base64 text, not the input itself, so the receiver must decode once more.
    EXPECT_EQ(pair.Decrypt(cipher), Base64::Encode(StringHelper::ToUtf8("secret header")));

    const RsaPublicKey key = EncryptHelper::ParseAsnPublicKey(pair.PublicKey());
    // DER puts a zero byte before a positive integer whose top bit is set. Without dropping it the
    // modulus would be 129 bytes long.
    EXPECT_EQ(key.Modulus.size(), 128U) << "the sign byte is dropped";
    EXPECT_EQ(key.Exponent, (std::vector<std::uint8_t>{0x01, 0x00, 0x01}));

    // 87 bytes become 29 * 4 = 116 Base64 characters, which fit into 117; 88 bytes become 120 and
    // do not.
    EXPECT_NO_THROW((void)EncryptHelper::RsaEncrypt(std::vector<std::uint8_t>(87, 'x'), pair.PublicKey()));
    EXPECT_THROW((void)EncryptHelper::RsaEncrypt(std::vector<std::uint8_t>(88, 'x'), pair.PublicKey()),
                 CryptographicException)
        << "117 bytes of Base64 is the most one 1024-bit block holds";
}

TEST(EncryptHelperTest, ParseAsnPublicKeyNamesEachStructureFault)
{
    struct Case
    {
        std::vector<std::uint8_t> Der;
        std::string Message;
    };
    // Each input is right up to one tag and wrong there, in the order the parser meets them, so
    // every message can be tied to a single check. The container lengths are mostly 0, which means
    // that the expected message depends on the tags.
    const std::vector<Case> cases{
        {{0x31, 0x00}, "无效的PEM格式: 缺少序列标签"},
        {{0x30, 0x00, 0x31}, "无效的PEM格式: 缺少算法标识"},
        {{0x30, 0x00, 0x30, 0x01, 0xAA, 0x04}, "无效的PEM格式: 缺少位串标签"},
        {{0x30, 0x00, 0x30, 0x00, 0x03, 0x00, 0x01}, "无效的PEM格式: 缺少填充位"},
        {{0x30, 0x00, 0x30, 0x00, 0x03, 0x00, 0x00, 0x31}, "无效的PEM格式: 缺少内部序列"},
        {{0x30, 0x00, 0x30, 0x00, 0x03, 0x00, 0x00, 0x30, 0x00, 0x03}, "无效的PEM格式: 缺少模数标签"},
        {{0x30, 0x00, 0x30, 0x00, 0x03, 0x00, 0x00, 0x30, 0x00, 0x02, 0x01, 0x07, 0x03},
         "无效的PEM格式: 缺少指数标签"},
    };
    for (const Case& c : cases)
    {
        try
        {
            (void)EncryptHelper::ParseAsnPublicKey(Base64::Encode(c.Der));
            // Records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.Message;
        }
        catch (const CryptographicException& e)
        {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // The integer 02 02 00 07 has two content bytes, 00 and 07, and loses the leading zero; 02 01
    // 03 gives the exponent 3.
    const RsaPublicKey key = EncryptHelper::ParseAsnPublicKey(Base64::Encode(std::vector<std::uint8_t>{
        0x30, 0x00, 0x30, 0x00, 0x03, 0x00, 0x00, 0x30, 0x00, 0x02, 0x02, 0x00, 0x07, 0x02, 0x01, 0x03}));
    EXPECT_EQ(key.Modulus, (std::vector<std::uint8_t>{0x07}));
    EXPECT_EQ(key.Exponent, (std::vector<std::uint8_t>{0x03}));
}

TEST(EncryptHelperTest, ParseAsnPublicKeyRefusesTruncationAndBadBase64)
{
    // Running out of bytes raises a different exception type than a wrong tag, and callers can
    // tell the two apart. The last entry claims 0xFFFFFFFF bytes, which would be -1 in a signed
    // 32-bit integer, so the refusal must hold for that reading too.
    const std::vector<std::vector<std::uint8_t>> truncated{
        {},
        {0x30},
        {0x30, 0x82, 0x01},                                                  // a long length cut short
        {0x30, 0x00, 0x30, 0x05, 0x00},                                      // skipping past the end
        {0x30, 0x00, 0x30, 0x00, 0x03, 0x00, 0x00, 0x30, 0x00, 0x02, 0x7F},  // a modulus past the end
        {0x30, 0x00, 0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF},                    // a length no buffer can have
    };
    for (const auto& der : truncated)
    {
        EXPECT_THROW((void)EncryptHelper::ParseAsnPublicKey(Base64::Encode(der)), IndexOutOfRangeException)
            << ByteHelper::ToHex(der);
    }
    EXPECT_THROW((void)EncryptHelper::ParseAsnPublicKey("@@@@"), FormatException);
}

TEST(EncryptHelperTest, ReadAsnLengthForms)
{
    // Below 0x80 a byte is the length itself; above it, the low seven bits say how many big-endian
    // length bytes follow. 0x81 0xC8 gives 200, and 0x82 0x01 0x00 gives 1 * 256 + 0 = 256.
    const std::vector<std::uint8_t> data{0x05, 0x81, 0xC8, 0x82, 0x01, 0x00, 0x80};
    int index = 0;
    EXPECT_EQ(EncryptHelper::ReadAsnLength(data, index), 5);
    // The index is passed by reference and moves past everything consumed: 1, then 2, 3 and 1
    // bytes, ending at 7.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(EncryptHelper::ReadAsnLength(data, index), 200);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(EncryptHelper::ReadAsnLength(data, index), 256);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(EncryptHelper::ReadAsnLength(data, index), 0) << "0x80 counts no bytes";
    EXPECT_EQ(index, 7);
    // Index 7 equals the data size, so even the first length byte is missing.
    EXPECT_THROW((void)EncryptHelper::ReadAsnLength(data, index), IndexOutOfRangeException);
}

TEST(Base64Test, RoundTripsAndIsStrict)
{
    // Sizes 0 to 6 cover each remainder modulo 3 at least twice, and with it no, one and two
    // padding characters.
    for (std::size_t size = 0; size < 7; ++size)
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
        {
            bytes[i] = static_cast<std::uint8_t>(0xF0 + i);
        }
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << size;
    }
    EXPECT_EQ(Base64::Encode(StringHelper::ToUtf8("foob")), "Zm9vYg==");
    // Line breaks inside the text are skipped, not rejected.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYg=="), StringHelper::ToUtf8("foob"));
    // In turn: a missing padding character, data after padding, too much padding, a character
    // outside the alphabet, and padding with no data.
    for (const char* bad : {"Zm9vYg=", "Zm9v=g==", "Zm9vY===", "Zm9*", "===="})
    {
        EXPECT_THROW((void)Base64::Decode(bad), FormatException) << bad;
    }
}

}  // namespace
}  // namespace Vyr
