#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/errors/CryptographicException.h"
#include "core/errors/Exception.h"
#include "core/text/Base64.h"
#include "loader/code/CodeDigestCheck.h"
#include "loader/code/CodeDigestList.h"
#include "loader/code/CodeSignature.h"

namespace Vyr
{
namespace
{

std::vector<std::byte> Bytes(std::string_view text)
{
    const auto bytes = std::as_bytes(std::span(text));
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> FromHex(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

/// The PKCS#8 PEM of an Ed25519 private key given by its 32-byte seed.
std::string PrivateKeyPem(std::string_view seedHex)
{
    std::vector<std::uint8_t> der = FromHex("302e020100300506032b657004220420");
    const std::vector<std::uint8_t> seed = FromHex(seedHex);
    der.insert(der.end(), seed.begin(), seed.end());
    return "-----BEGIN PRIVATE KEY-----\n" + Base64::Encode(der) + "\n-----END PRIVATE KEY-----\n";
}

TEST(CodeDigestCheckTest, DigestsAndSignaturesAreTheStandardOnes)
{
    EXPECT_EQ(CodeDigestList::Sha256(Bytes("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(CodeDigestList::Sha256({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    // The first Ed25519 test vector of RFC 8032: the empty message.
    const std::string pem = PrivateKeyPem("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    const std::string publicKey =
        Base64::Encode(FromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"));
    const std::vector<std::uint8_t> expected = FromHex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25b"
        "f5f0"
        "595bbe24655141438e7a100b");
    EXPECT_EQ(CodeSignature::PublicKeyOf(pem), publicKey);
    const std::vector<std::byte> signature = CodeSignature::Sign({}, pem);
    EXPECT_EQ(signature,
              std::vector<std::byte>(reinterpret_cast<const std::byte*>(expected.data()),
                                     reinterpret_cast<const std::byte*>(expected.data()) + expected.size()));
    EXPECT_TRUE(CodeSignature::Verify({}, signature, publicKey));
}

TEST(CodeDigestCheckTest, OnlyTheKeysHolderMakesSignaturesItAccepts)
{
    const CodeSignKeyPair holder = CodeSignature::GenerateKeyPair();
    const CodeSignKeyPair other = CodeSignature::GenerateKeyPair();
    EXPECT_NE(holder.PublicKey, other.PublicKey);
    EXPECT_EQ(CodeSignature::PublicKeyOf(holder.PrivateKeyPem), holder.PublicKey);

    const std::vector<std::byte> message = Bytes("the digests of one version");
    std::vector<std::byte> signature = CodeSignature::Sign(message, holder.PrivateKeyPem);
    EXPECT_TRUE(CodeSignature::Verify(message, signature, holder.PublicKey));
    EXPECT_FALSE(CodeSignature::Verify(message, signature, other.PublicKey));
    EXPECT_FALSE(CodeSignature::Verify(Bytes("the digests of one versioN"), signature, holder.PublicKey));
    EXPECT_FALSE(CodeSignature::Verify(message, std::span(signature).first(63), holder.PublicKey));
    signature[10] ^= std::byte{1};
    EXPECT_FALSE(CodeSignature::Verify(message, signature, holder.PublicKey));
}

TEST(CodeDigestCheckTest, KeysThatAreNotEd25519KeysAreClearErrors)
{
    const std::vector<std::byte> message = Bytes("m");
    const std::vector<std::byte> signature(CodeSignature::SignatureSize);
    for (const char* publicKey : {"not base64!", "AAAA", ""})
    {
        EXPECT_THROW(static_cast<void>(CodeSignature::Verify(message, signature, publicKey)),
                     CryptographicException)
            << publicKey;
    }
    for (const char* privateKey : {"", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"})
    {
        EXPECT_THROW(static_cast<void>(CodeSignature::Sign(message, privateKey)), CryptographicException);
    }
}

/// A package's signed code: two modules and a metadata file, listed for version "7".
class SignedCode
{
public:
    SignedCode()
    {
        const CodeFile files[] = {
            {"HotDll_Model.dll", model}, {"HotDll_Hotfix.dll", hotfix}, {"mscorlib.dll", metadata}};
        signedList = SignCodeDigests("7", files, key.PrivateKeyPem);
    }

    [[nodiscard]] CodeDigestCheck Check(const std::optional<std::string>& publicKey,
                                        std::string_view version = "7") const
    {
        return {publicKey, std::as_bytes(std::span(signedList.List)), signedList.Signature, version};
    }

    CodeSignKeyPair key = CodeSignature::GenerateKeyPair();
    std::vector<std::byte> model = Bytes(
        "\x7f"
        "ELF model");
    std::vector<std::byte> hotfix = Bytes(
        "\x7f"
        "ELF hotfix");
    std::vector<std::byte> metadata = Bytes("metadata");
    SignedCodeDigestList signedList;
};

/// The message of the refusal of `assetName`, or "" when it passes.
std::string Refusal(const CodeDigestCheck& check, std::string_view assetName,
                    std::span<const std::byte> bytes)
{
    try
    {
        check.Check(assetName, bytes);
    }
    catch (const InvalidOperationException& e)
    {
        return e.Message();
    }
    return "";
}

TEST(CodeDigestCheckTest, TheFilesOfTheSignedListForThisVersionPass)
{
    const SignedCode code;
    EXPECT_NE(code.signedList.List.find("\"PackageVersion\" : \"7\""), std::string::npos)
        << code.signedList.List;
    const CodeDigestCheck check = code.Check(code.key.PublicKey);
    EXPECT_EQ(check.Failure(), "");
    EXPECT_EQ(Refusal(check, "HotDll_Model.dll", code.model), "");
    EXPECT_EQ(Refusal(check, "HotDll_Hotfix.dll", code.hotfix), "");
    EXPECT_EQ(Refusal(check, "mscorlib.dll", code.metadata), "");
}

TEST(CodeDigestCheckTest, EveryFaultRefusesTheAssetByName)
{
    SignedCode code;
    const std::string otherKey = CodeSignature::GenerateKeyPair().PublicKey;
    std::vector<std::byte> changedModel = code.model;
    changedModel.back() ^= std::byte{0x20};

    struct Case
    {
        const char* what;
        CodeDigestCheck check;
        std::string assetName;
        std::span<const std::byte> bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"no key", code.Check(std::nullopt), "HotDll_Model.dll", code.model,
         "no code signing key is configured (PackageInfo.CodeSignKey)"},
        {"empty key", code.Check(std::string()), "HotDll_Hotfix.dll", code.hotfix,
         "no code signing key is configured (PackageInfo.CodeSignKey)"},
        {"key that is no key", code.Check(std::string("AAAA")), "HotDll_Model.dll", code.model,
         "the code digest list cannot be used: the code signing key is not an Ed25519 public key: 3 bytes, "
         "not 32"},
        {"another key", code.Check(otherKey), "HotDll_Model.dll", code.model,
         "the signature of the code digest list does not verify with the code signing key"},
        {"list of another version", code.Check(code.key.PublicKey, "8"), "HotDll_Hotfix.dll", code.hotfix,
         R"(the code digest list belongs to package version "7", not to the version being loaded, "8")"},
        {"file it does not list", code.Check(code.key.PublicKey), "System.dll", code.metadata,
         "the code digest list has no digest of it"},
        {"one byte changed", code.Check(code.key.PublicKey), "HotDll_Model.dll", changedModel,
         "the SHA-256 of its bytes is " + CodeDigestList::Sha256(changedModel) +
             ", the code digest list has " + CodeDigestList::Sha256(code.model)},
        {"another file's bytes", code.Check(code.key.PublicKey), "HotDll_Hotfix.dll", code.model,
         "the SHA-256 of its bytes is " + CodeDigestList::Sha256(code.model) + ", the code digest list has " +
             CodeDigestList::Sha256(code.hotfix)},
        {"no list", CodeDigestCheck("the code digest list CodeDigestList.json cannot be loaded"),
         "HotDll_Model.dll", code.model, "the code digest list CodeDigestList.json cannot be loaded"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Refusal(c.check, c.assetName, c.bytes), c.assetName + " is refused: " + c.reason) << c.what;
    }

    // The list itself changed after signing (another digest put in): its signature no longer holds.
    code.signedList.List.replace(code.signedList.List.find("\"7\""), 3, "\"8\"");
    EXPECT_EQ(
        Refusal(code.Check(code.key.PublicKey, "8"), "HotDll_Model.dll", code.model),
        "HotDll_Model.dll is refused: the signature of the code digest list does not verify with the code "
        "signing key");
}

TEST(CodeDigestCheckTest, AFileNamedTwiceIsNoList)
{
    const std::vector<std::byte> bytes = Bytes("x");
    const CodeFile files[] = {{"HotDll_Model.dll", bytes}, {"HotDll_Model.dll", bytes}};
    EXPECT_THROW(
        static_cast<void>(SignCodeDigests("1", files, CodeSignature::GenerateKeyPair().PrivateKeyPem)),
        ArgumentException);
}

}  // namespace
}  // namespace Vyr
