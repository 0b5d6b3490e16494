#pragma once

#include <openssl/evp.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/text/Base64.h"

namespace Vyr::Testing
{

/// The text that AES-128 in ECB mode with PKCS#7 padding made the Base64 `cipher` of, under a
/// 16-byte `key`; "<decrypt failed>" when it does not decrypt. For tests that read back what the
/// log services are sent.
inline std::string AesEcbDecrypt(const std::string& cipher, std::span<const std::uint8_t> key)
{
    const std::vector<std::uint8_t> bytes = Base64::Decode(cipher);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    std::vector<unsigned char> plain(bytes.size() + 16);
    int length = 0;
    int last = 0;
    if (key.size() != 16 ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &length, bytes.data(),
                          static_cast<int>(bytes.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &last) != 1)
    {
        return "<decrypt failed>";
    }
    return {plain.begin(), plain.begin() + length + last};
}

}  // namespace Vyr::Testing
