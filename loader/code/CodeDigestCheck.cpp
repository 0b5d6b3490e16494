/*
 * Decides whether a code file matches a signed digest list. The constructor verifies the list once
 * and keeps the first problem as text in `failure_`; `Check` then refuses each file while that
 * text is set, and otherwise compares digests. A bad list therefore shows up when a file is
 * checked, not at construction.
 */
#include "loader/code/CodeDigestCheck.h"

#include <openssl/crypto.h>

#include <utility>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "loader/code/CodeSignature.h"

namespace Vyr
{
namespace
{

[[noreturn]] void Refuse(std::string_view assetName, const std::string& reason)
{
    throw InvalidOperationException(std::string(assetName) + " is refused: " + reason);
}

}  // namespace

CodeDigestCheck::CodeDigestCheck(const std::optional<std::string>& publicKey, std::span<const std::byte> list,
                                 std::span<const std::byte> signature, std::string_view packageVersion)
{
    if (!publicKey.has_value() || publicKey->empty())
    {
        failure_ = "no code signing key is configured (PackageInfo.CodeSignKey)";
        return;
    }
    try
    {
        // The signature covers the raw bytes, so it is verified before they are parsed. Unverified
        // JSON never reaches `list_`.
        if (!CodeSignature::Verify(list, signature, *publicKey))
        {
            failure_ = "the signature of the code digest list does not verify with the code signing key";
            return;
        }
        list_ = JsonHelper::FromJson<CodeDigestList>(
            std::string_view(reinterpret_cast<const char*>(list.data()), list.size()));
    }
    catch (const Exception& e)
    {
        failure_ = "the code digest list cannot be used: " + e.Message();
        return;
    }
    // An older list with a valid signature stops here: a list for "1.2" does not pass while "1.3"
    // is being loaded.
    if (list_.PackageVersion != packageVersion)
    {
        failure_ = "the code digest list belongs to package version \"" + list_.PackageVersion +
                   "\", not to the version being loaded, \"" + std::string(packageVersion) + "\"";
    }
}

CodeDigestCheck::CodeDigestCheck(std::string reason) : failure_(std::move(reason)) {}

void CodeDigestCheck::Check(std::string_view assetName, std::span<const std::byte> bytes) const
{
    // Has to come before the lookup, because `list_` may be filled although its version was wrong.
    if (!failure_.empty())
    {
        Refuse(assetName, failure_);
    }
    const auto expected = list_.Digests.find(assetName);
    if (expected == list_.Digests.end())
    {
        Refuse(assetName, "the code digest list has no digest of it");
    }
    const std::string actual = CodeDigestList::Sha256(bytes);
    // The sizes are compared first because `CRYPTO_memcmp` reads the same number of bytes from
    // both strings. The comparison is by character, so a listed digest in uppercase hexadecimal
    // does not match.
    if (actual.size() != expected->second.size() ||
        CRYPTO_memcmp(actual.data(), expected->second.data(), actual.size()) != 0)
    {
        Refuse(assetName,
               "the SHA-256 of its bytes is " + actual + ", the code digest list has " + expected->second);
    }
}

}  // namespace Vyr
