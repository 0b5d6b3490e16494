/*
 * Computes the digests of code files and builds the signed list from them. `SignCodeDigests`
 * hashes each file, turns the list into JSON and signs that text; `CodeDigestCheck` uses the same
 * `Sha256`, so both sides write digests alike.
 */
#include "loader/code/CodeDigestList.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

#include "core/errors/CryptographicException.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/JsonHelper.h"
#include "core/serialization/ValueCodec.h"
#include "core/text/ByteHelper.h"
#include "loader/code/CodeSignature.h"

namespace Vyr
{

CodeDigestList::~CodeDigestList() = default;

std::string CodeDigestList::Sha256(std::span<const std::byte> bytes)
{
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
    {
        throw CryptographicException("cannot compute a SHA-256 digest");
    }
    // The buffer has room for the largest digest, but only the first `size` bytes are filled.
    // SHA-256 gives 32 bytes, hence 64 digits.
    return ByteHelper::ToHex(std::span(digest).first(size), "x2");
}

SignedCodeDigestList SignCodeDigests(std::string packageVersion, std::span<const CodeFile> files,
                                     std::string_view privateKeyPem)
{
    CodeDigestList list;
    list.PackageVersion = std::move(packageVersion);
    for (const auto& [name, bytes] : files)
    {
        // `emplace` keeps the first entry and reports false for a repeated name, which would
        // otherwise leave the second file without a digest.
        if (!list.Digests.emplace(name, CodeDigestList::Sha256(bytes)).second)
        {
            throw ArgumentException("code file named twice: " + name);
        }
    }
    SignedCodeDigestList result{.List = JsonHelper::ToJson(list), .Signature = {}};
    // Signs the stored string itself. Serialising again or reformatting `List` afterwards could
    // change its bytes and break the signature.
    result.Signature = CodeSignature::Sign(std::as_bytes(std::span(result.List)), privateKeyPem);
    return result;
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::CodeDigestList, "Vyr.CodeDigestList")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(PackageVersion, 1);
    VYR_FIELD(Digests, 2);
}
