#pragma once

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/text/Base64.h"

namespace Vyr::Testing
{

/// A fresh RSA key pair and its public half in the form the log services hand out (Base64 of
/// the DER SubjectPublicKeyInfo), for tests that must read back what was encrypted for them.
class RsaKeyPair
{
public:
    explicit RsaKeyPair(unsigned bits) : key_(EVP_RSA_gen(bits), EVP_PKEY_free)
    {
        unsigned char* der = nullptr;
        const int size = i2d_PUBKEY(key_.get(), &der);
        publicKey_ = Base64::Encode(std::span(der, static_cast<std::size_t>(size)));
        OPENSSL_free(der);
    }

    [[nodiscard]] const std::string& PublicKey() const { return publicKey_; }

    /// The plaintext of Base64 ciphertext made with PKCS#1 v1.5 padding.
    [[nodiscard]] std::string Decrypt(const std::string& base64) const
    {
        const std::vector<std::uint8_t> cipher = Base64::Decode(base64);
        const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new(key_.get(), nullptr), EVP_PKEY_CTX_free);
        EVP_PKEY_decrypt_init(context.get());
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING);
        std::vector<unsigned char> plain(512);
        std::size_t size = plain.size();
        if (EVP_PKEY_decrypt(context.get(), plain.data(), &size, cipher.data(), cipher.size()) != 1)
        {
            return "<decrypt failed>";
        }
        return {plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(size)};
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, EVP_PKEY_free};
    std::string publicKey_;
};

}  // namespace Vyr::Testing
