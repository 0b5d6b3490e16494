#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr
{

class MemoryStream;
class Object;
class TypeInfo;

/// An RSA public key as its two big-endian integers.
struct RsaPublicKey
{
    std::vector<std::uint8_t> Modulus;
    std::vector<std::uint8_t> Exponent;
};

/// The scramblers and ciphers the resource archives and the remote log service speak.
///
/// The XOR forms and AES in ECB mode obfuscate; they do not protect anything from someone who
/// looks. They stay because the archive tool and the log service use exactly these; do not pick
/// them for new secrets. Every key is the caller's; nothing is kept here.
class EncryptHelper
{
public:
    EncryptHelper() = delete;

    /// Progress of the streaming unscrambler: the source's length, then the bytes done so far.
    using Progress = std::function<void(std::int64_t total, std::int64_t done)>;

    /// The object's binary serialization. The key is accepted but not applied: message payloads
    /// travel as they are, and the archive tool reads them that way.
    [[nodiscard]] static std::vector<std::uint8_t> DoEncrypt(const Object& message, std::uint16_t key);
    /// An object of `type` read from the stream's buffer, from its position to its length; the key
    /// is not applied (see DoEncrypt).
    [[nodiscard]] static std::unique_ptr<Object> DoDecrypt(const TypeInfo& type, MemoryStream& stream,
                                                           std::uint16_t key);

    /// XORs the file with the key's high byte in place. The result is written beside it and
    /// renamed over it, so a crash leaves either the old or the new file.
    static void DoEncryptFile(const std::string& filepath, std::uint16_t key);
    /// The file's bytes XORed with the key's high byte; the file is unchanged.
    [[nodiscard]] static std::vector<std::uint8_t> DoDecryptFile(const std::string& filepath,
                                                                 std::uint16_t key);
    /// Streams `sourcePath` into `targetPath`, XORed with the key's high byte, in 8192-byte blocks,
    /// calling `progress` after each. A missing source throws IOException; a target that is the
    /// source throws ArgumentException. The target appears only when complete.
    static void DoDecryptFile(const std::string& sourcePath, const std::string& targetPath, std::uint16_t key,
                              const Progress& progress = {});

    /// The text's UTF-8 bytes XORed with the repeated UTF-8 bytes of `key`, as Base64.
    [[nodiscard]] static std::string DoEncrypt(std::string_view str, std::string_view key);
    /// Undoes DoEncrypt; bad Base64 throws FormatException.
    [[nodiscard]] static std::string DoDecrypt(std::string_view str, std::string_view key);
    /// In place: byte i ^= key[i % key size]; returns `data`. An empty key throws
    /// IndexOutOfRangeException unless there is nothing to XOR.
    static std::vector<std::uint8_t>& XorEncryptDecrypt(std::vector<std::uint8_t>& data,
                                                        std::span<const std::uint8_t> key);

    /// True for 16, 24 or 32 bytes; otherwise logs "key的长度不对".
    [[nodiscard]] static bool CheckAesKey(std::span<const std::uint8_t> bkey);
    /// AES (128, 192 or 256 by key size) in ECB mode with PKCS#7 padding of the text's UTF-8
    /// bytes, as Base64; the empty text when the key size is wrong.
    [[nodiscard]] static std::string AesEncrypt(std::string_view context, std::string_view key);
    [[nodiscard]] static std::string AesEncrypt(std::string_view context, std::span<const std::uint8_t> bkey);

    /// RSA with PKCS#1 v1.5 padding of the Base64 text of the bytes, as Base64; `publicKey` is
    /// the Base64 DER of a SubjectPublicKeyInfo. Throws CryptographicException when it does not fit.
    [[nodiscard]] static std::string RsaEncrypt(std::string_view context, std::string_view publicKey);
    [[nodiscard]] static std::string RsaEncrypt(std::span<const std::uint8_t> context,
                                                std::string_view publicKey);

    /// Walks the DER of a SubjectPublicKeyInfo down to the modulus and exponent. Structure faults
    /// throw CryptographicException, truncation IndexOutOfRangeException, bad Base64 FormatException.
    [[nodiscard]] static RsaPublicKey ParseAsnPublicKey(std::string_view publicKey);
    /// Reads one DER length at `index` and moves `index` past it.
    [[nodiscard]] static int ReadAsnLength(std::span<const std::uint8_t> data, int& index);
};

}  // namespace Vyr
