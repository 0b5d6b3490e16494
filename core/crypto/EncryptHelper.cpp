#include "core/crypto/EncryptHelper.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <array>
#include <filesystem>
#include <memory>

#include "core/crypto/OpenSslDeleter.h"
#include "core/errors/CryptographicException.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"
#include "core/io/ReplacingFile.h"
#include "core/logging/Log.h"
#include "core/serialization/SerializeHelper.h"
#include "core/text/Base64.h"
#include "core/text/ByteHelper.h"

namespace fs = std::filesystem;

namespace Vyr
{
namespace
{

constexpr int FileBlockSize = 8192;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, OpenSslDeleter<EVP_CIPHER_CTX_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, OpenSslDeleter<EVP_PKEY_CTX_free>>;
using Key = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY_free>>;
using BigNumber = std::unique_ptr<BIGNUM, OpenSslDeleter<BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, OpenSslDeleter<OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, OpenSslDeleter<OSSL_PARAM_free>>;

[[noreturn]] void ThrowOpenSsl(const std::string& what)
{
    std::array<char, 256> reason{};
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
    {
        throw CryptographicException(what);
    }
    ERR_error_string_n(code, reason.data(), reason.size());
    throw CryptographicException(what + ": " + reason.data());
}

[[nodiscard]] std::uint8_t HighByte(std::uint16_t key)
{
    return static_cast<std::uint8_t>(key >> 8U);
}

void XorWith(std::span<std::uint8_t> bytes, std::uint8_t value)
{
    for (std::uint8_t& b : bytes)
    {
        b ^= value;
    }
}

[[nodiscard]] std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    FileStream stream(path, FileMode::Open, FileAccess::Read);
    MemoryStream content(static_cast<std::size_t>(stream.Length()));
    stream.CopyTo(content);
    return content.ToArray();
}

// Writes through a temporary file that is renamed over `path` once complete and on disk.
template <typename Fill>
void WriteReplacing(const std::string& path, Fill fill)
{
    ReplacingFile file(path);
    fill(file.Stream());
    file.Commit(ReplacingFile::Durability::Synced);
}

[[nodiscard]] std::span<const std::uint8_t> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

[[nodiscard]] const EVP_CIPHER* EcbCipher(std::size_t keySize)
{
    switch (keySize)
    {
        case 16:
            return EVP_aes_128_ecb();
        case 24:
            return EVP_aes_192_ecb();
        default:
            return EVP_aes_256_ecb();
    }
}

// One DER walk step: the tag must be `tag`, else the structure is refused with `message`.
void ExpectTag(std::span<const std::uint8_t> data, int& index, std::uint8_t tag, const char* message)
{
    if (index < 0 || static_cast<std::size_t>(index) >= data.size())
    {
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    if (data[static_cast<std::size_t>(index)] != tag)
    {
        throw CryptographicException(message);
    }
    ++index;
}

[[nodiscard]] std::vector<std::uint8_t> TakeBytes(std::span<const std::uint8_t> data, int& index, int count)
{
    if (count < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > data.size())
    {
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    const auto first = data.begin() + index;
    index += count;
    return {first, first + count};
}

[[nodiscard]] Key BuildRsaKey(const RsaPublicKey& publicKey)
{
    const BigNumber modulus(
        BN_bin2bn(publicKey.Modulus.data(), static_cast<int>(publicKey.Modulus.size()), nullptr));
    const BigNumber exponent(
        BN_bin2bn(publicKey.Exponent.data(), static_cast<int>(publicKey.Exponent.size()), nullptr));
    const ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!modulus || !exponent || !builder ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()) != 1)
    {
        ThrowOpenSsl("Cannot build the RSA key");
    }
    const Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* raw = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
    {
        ThrowOpenSsl("Cannot build the RSA key");
    }
    return Key(raw);
}

}  // namespace

std::vector<std::uint8_t> EncryptHelper::DoEncrypt(const Object& message, std::uint16_t /*key*/)
{
    return SerializeHelper::Serialize(message);
}

std::unique_ptr<Object> EncryptHelper::DoDecrypt(const TypeInfo& type, MemoryStream& stream,
                                                 std::uint16_t /*key*/)
{
    const auto position = static_cast<int>(stream.Position());
    const auto length = static_cast<int>(stream.Length());
    if (position > length)
    {
        throw ArgumentOutOfRangeException("The stream's position lies past its end.");
    }
    return SerializeHelper::Deserialize(type, stream.GetBuffer(), position, length - position);
}

void EncryptHelper::DoEncryptFile(const std::string& filepath, std::uint16_t key)
{
    std::vector<std::uint8_t> bytes = ReadAll(filepath);
    XorWith(bytes, HighByte(key));
    WriteReplacing(filepath, [&](FileStream& stream) { stream.Write(bytes); });
}

std::vector<std::uint8_t> EncryptHelper::DoDecryptFile(const std::string& filepath, std::uint16_t key)
{
    std::vector<std::uint8_t> bytes = ReadAll(filepath);
    XorWith(bytes, HighByte(key));
    return bytes;
}

void EncryptHelper::DoDecryptFile(const std::string& sourcePath, const std::string& targetPath,
                                  std::uint16_t key, const Progress& progress)
{
    if (!fs::is_regular_file(sourcePath))
    {
        throw IOException("Could not find file '" + sourcePath + "'.");
    }
    std::error_code error;
    if (fs::weakly_canonical(sourcePath) == fs::weakly_canonical(targetPath) ||
        fs::equivalent(sourcePath, targetPath, error))
    {
        throw ArgumentException("The target of the unscrambler is its own source: " + targetPath);
    }
    FileStream source(sourcePath, FileMode::Open, FileAccess::Read);
    const std::int64_t total = source.Length();
    const std::uint8_t value = HighByte(key);
    WriteReplacing(targetPath,
                   [&](FileStream& target)
                   {
                       std::array<std::uint8_t, FileBlockSize> buffer{};
                       std::int64_t done = 0;
                       for (;;)
                       {
                           const int read = source.Read(buffer, 0, FileBlockSize);
                           if (read == 0)
                           {
                               break;
                           }
                           XorWith(std::span(buffer).first(static_cast<std::size_t>(read)), value);
                           target.Write(buffer, 0, read);
                           done += read;
                           if (progress)
                           {
                               progress(total, done);
                           }
                       }
                   });
}

std::string EncryptHelper::DoEncrypt(std::string_view str, std::string_view key)
{
    std::vector<std::uint8_t> bytes(str.begin(), str.end());
    return Base64::Encode(XorEncryptDecrypt(bytes, BytesOf(key)));
}

std::string EncryptHelper::DoDecrypt(std::string_view str, std::string_view key)
{
    std::vector<std::uint8_t> bytes = Base64::Decode(str);
    XorEncryptDecrypt(bytes, BytesOf(key));
    return ByteHelper::Utf8ToStr(bytes);
}

std::vector<std::uint8_t>& EncryptHelper::XorEncryptDecrypt(std::vector<std::uint8_t>& data,
                                                            std::span<const std::uint8_t> key)
{
    if (key.empty() && !data.empty())
    {
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        data[i] ^= key[i % key.size()];
    }
    return data;
}

bool EncryptHelper::CheckAesKey(std::span<const std::uint8_t> bkey)
{
    if (bkey.size() == 16 || bkey.size() == 24 || bkey.size() == 32)
    {
        return true;
    }
    Log::Error("key的长度不对");
    return false;
}

std::string EncryptHelper::AesEncrypt(std::string_view context, std::string_view key)
{
    return AesEncrypt(context, BytesOf(key));
}

std::string EncryptHelper::AesEncrypt(std::string_view context, std::span<const std::uint8_t> bkey)
{
    if (!CheckAesKey(bkey))
    {
        return {};
    }
    const CipherContext cipher(EVP_CIPHER_CTX_new());
    const std::span<const std::uint8_t> plain = BytesOf(context);
    std::vector<std::uint8_t> encrypted(plain.size() + 16);
    int written = 0;
    int finished = 0;
    // PKCS#7 padding is the default of the EVP block ciphers.
    if (!cipher ||
        EVP_EncryptInit_ex(cipher.get(), EcbCipher(bkey.size()), nullptr, bkey.data(), nullptr) != 1 ||
        EVP_EncryptUpdate(cipher.get(), encrypted.data(), &written, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), encrypted.data() + written, &finished) != 1)
    {
        ThrowOpenSsl("AES encryption failed");
    }
    encrypted.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finished));
    return Base64::Encode(encrypted);
}

std::string EncryptHelper::RsaEncrypt(std::string_view context, std::string_view publicKey)
{
    return RsaEncrypt(BytesOf(context), publicKey);
}

std::string EncryptHelper::RsaEncrypt(std::span<const std::uint8_t> context, std::string_view publicKey)
{
    const std::string plain = Base64::Encode(context);
    const Key key = BuildRsaKey(ParseAsnPublicKey(publicKey));
    const KeyContext encryption(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    std::size_t size = 0;
    const auto* input = reinterpret_cast<const unsigned char*>(plain.data());
    if (!encryption || EVP_PKEY_encrypt_init(encryption.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(encryption.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_encrypt(encryption.get(), nullptr, &size, input, plain.size()) != 1)
    {
        ThrowOpenSsl("RSA encryption failed");
    }
    std::vector<std::uint8_t> encrypted(size);
    if (EVP_PKEY_encrypt(encryption.get(), encrypted.data(), &size, input, plain.size()) != 1)
    {
        ThrowOpenSsl("RSA encryption failed");
    }
    encrypted.resize(size);
    return Base64::Encode(encrypted);
}

RsaPublicKey EncryptHelper::ParseAsnPublicKey(std::string_view publicKey)
{
    const std::vector<std::uint8_t> der = Base64::Decode(publicKey);
    int index = 0;
    ExpectTag(der, index, 0x30, "无效的PEM格式: 缺少序列标签");
    (void)ReadAsnLength(der, index);
    ExpectTag(der, index, 0x30, "无效的PEM格式: 缺少算法标识");
    (void)TakeBytes(der, index, ReadAsnLength(der, index));
    ExpectTag(der, index, 0x03, "无效的PEM格式: 缺少位串标签");
    (void)ReadAsnLength(der, index);
    ExpectTag(der, index, 0x00, "无效的PEM格式: 缺少填充位");
    ExpectTag(der, index, 0x30, "无效的PEM格式: 缺少内部序列");
    (void)ReadAsnLength(der, index);
    ExpectTag(der, index, 0x02, "无效的PEM格式: 缺少模数标签");
    RsaPublicKey key;
    key.Modulus = TakeBytes(der, index, ReadAsnLength(der, index));
    if (!key.Modulus.empty() && key.Modulus.front() == 0x00)
    {
        key.Modulus.erase(key.Modulus.begin());
    }
    ExpectTag(der, index, 0x02, "无效的PEM格式: 缺少指数标签");
    key.Exponent = TakeBytes(der, index, ReadAsnLength(der, index));
    return key;
}

int EncryptHelper::ReadAsnLength(std::span<const std::uint8_t> data, int& index)
{
    const auto at = [&](int position)
    {
        if (position < 0 || static_cast<std::size_t>(position) >= data.size())
        {
            throw IndexOutOfRangeException("Index was outside the bounds of the array.");
        }
        return data[static_cast<std::size_t>(position)];
    };
    const std::uint8_t first = at(index);
    ++index;
    if (first < 0x80)
    {
        return first;
    }
    const int count = first & 0x7F;
    std::int64_t length = 0;
    for (int i = 0; i < count; ++i)
    {
        length = (length << 8U) | at(index + i);
        if (length > 0x7FFFFFFF)
        {
            // No buffer this size can follow, so the length runs past the data whatever it says.
            throw IndexOutOfRangeException("Index was outside the bounds of the array.");
        }
    }
    index += count;
    return static_cast<int>(length);
}

}  // namespace Vyr
