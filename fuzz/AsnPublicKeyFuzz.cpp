// Public keys from outside: any bytes, as Base64 text or as DER behind valid Base64, must give
// a key or one of the documented exceptions.
#include <cstdint>
#include <span>
#include <string>

#include "core/crypto/EncryptHelper.h"
#include "core/errors/Exception.h"
#include "core/text/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    // The first byte picks the road, so the fuzzer explores the DER walk and not only Base64.
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::string text =
        (data[0] & 1U) != 0 ? Vyr::Base64::Encode(rest) : std::string(rest.begin(), rest.end());
    try
    {
        const Vyr::RsaPublicKey key = Vyr::EncryptHelper::ParseAsnPublicKey(text);
        if (key.Modulus.size() > size || key.Exponent.size() > size)
        {
            __builtin_trap();
        }
    }
    catch (const Vyr::Exception&)
    {
    }
    return 0;
}
