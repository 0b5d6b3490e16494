#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr
{

/// An Ed25519 key pair: the private key as PKCS#8 PEM, the public key as the Base64 text of its
/// 32 raw bytes (the form of `PackageInfo.CodeSignKey`).
struct CodeSignKeyPair
{
    std::string PrivateKeyPem;
    std::string PublicKey;
};

/// Ed25519 signatures (OpenSSL EVP) of the hot-update code's digest list. Only the holder of
/// the private key can make a signature that the public key shipped with the application
/// accepts. Safe from any thread.
class CodeSignature
{
public:
    CodeSignature() = delete;

    /// Ed25519 signatures are always this long.
    static constexpr std::size_t SignatureSize = 64;

    /// A fresh key pair from the system's random source.
    [[nodiscard]] static CodeSignKeyPair GenerateKeyPair();
    /// The public key (Base64 of its raw bytes) of a PEM private key.
    [[nodiscard]] static std::string PublicKeyOf(std::string_view privateKeyPem);
    /// The signature of `message`. A key that is not an Ed25519 private key throws
    /// CryptographicException.
    [[nodiscard]] static std::vector<std::byte> Sign(std::span<const std::byte> message,
                                                     std::string_view privateKeyPem);
    /// Whether `signature` is the signature of `message` by the key whose public half is
    /// `publicKey`. A public key that is not Base64 of 32 bytes throws CryptographicException;
    /// a signature of any other length is simply not valid.
    [[nodiscard]] static bool Verify(std::span<const std::byte> message, std::span<const std::byte> signature,
                                     std::string_view publicKey);
};

}  // namespace Vyr
