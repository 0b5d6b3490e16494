#include "loader/code/CodeSignature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <array>
#include <cstdint>
#include <memory>

#include "core/crypto/OpenSslDeleter.h"
#include "core/errors/CryptographicException.h"
#include "core/text/Base64.h"

namespace Vyr
{
namespace
{

constexpr std::size_t PublicKeySize = 32;

using Key = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, OpenSslDeleter<EVP_MD_CTX_free>>;
using Bio = std::unique_ptr<BIO, OpenSslDeleter<BIO_free_all>>;

/// Throws, leaving no error of this call in OpenSSL's queue for the next one to find.
[[noreturn]] void Fail(const std::string& message)
{
    ERR_clear_error();
    throw CryptographicException(message);
}

const unsigned char* Data(std::span<const std::byte> bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

Key ReadPrivateKey(std::string_view pem)
{
    const Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
    {
        Fail("the code signing key is not an Ed25519 private key in PEM");
    }
    return key;
}

Key ReadPublicKey(std::string_view text)
{
    std::vector<std::uint8_t> raw;
    try
    {
        raw = Base64::Decode(text);
    }
    catch (const FormatException&)
    {
        Fail("the code signing key is not Base64");
    }
    if (raw.size() != PublicKeySize)
    {
        Fail("the code signing key is not an Ed25519 public key: " + std::to_string(raw.size()) +
             " bytes, not 32");
    }
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
    if (!key)
    {
        Fail("the code signing key is not an Ed25519 public key");
    }
    return key;
}

std::string PublicKeyText(const EVP_PKEY* key)
{
    std::array<std::uint8_t, PublicKeySize> raw{};
    std::size_t size = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, raw.data(), &size) != 1 || size != raw.size())
    {
        Fail("cannot read the public half of the code signing key");
    }
    return Base64::Encode(raw);
}

}  // namespace

CodeSignKeyPair CodeSignature::GenerateKeyPair()
{
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    const Bio bio(BIO_new(BIO_s_mem()));
    if (!key || !bio ||
        PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    {
        Fail("cannot generate an Ed25519 key pair");
    }
    char* pem = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &pem);
    return {std::string(pem, static_cast<std::size_t>(size)), PublicKeyText(key.get())};
}

std::string CodeSignature::PublicKeyOf(std::string_view privateKeyPem)
{
    return PublicKeyText(ReadPrivateKey(privateKeyPem).get());
}

std::vector<std::byte> CodeSignature::Sign(std::span<const std::byte> message, std::string_view privateKeyPem)
{
    const Key key = ReadPrivateKey(privateKeyPem);
    const DigestContext context(EVP_MD_CTX_new());
    std::vector<std::byte> signature(SignatureSize);
    std::size_t size = signature.size();
    // Ed25519 hashes the message itself: no digest is named, and the message goes in one piece.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       Data(message), message.size()) != 1 ||
        size != SignatureSize)
    {
        Fail("cannot sign with the code signing key");
    }
    return signature;
}

bool CodeSignature::Verify(std::span<const std::byte> message, std::span<const std::byte> signature,
                           std::string_view publicKey)
{
    const Key key = ReadPublicKey(publicKey);
    if (signature.size() != SignatureSize)
    {
        return false;
    }
    const DigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    {
        Fail("cannot verify with the code signing key");
    }
    const int verified =
        EVP_DigestVerify(context.get(), Data(signature), signature.size(), Data(message), message.size());
    ERR_clear_error();
    return verified == 1;
}

}  // namespace Vyr
