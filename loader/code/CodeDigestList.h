#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Object.h"

namespace Vyr
{

/// The SHA-256 digests of the hot-update code that one package version ships: the two modules
/// and every ahead-of-time metadata file, by asset name. The content tool writes it as JSON into
/// the package, with a detached Ed25519 signature of exactly those bytes beside it; the code
/// loader trusts it only once that signature verifies with the application's key
/// (`PackageInfo.CodeSignKey`) and its version is the package's (`CodeDigestCheck`).
class CodeDigestList : public Object
{
public:
    /// The assets of the list and of its signature, in the package of the code.
    static constexpr std::string_view Location{"CodeDigestList.json"};
    static constexpr std::string_view SignatureLocation{"CodeDigestList.sig"};

    CodeDigestList() = default;
    CodeDigestList(const CodeDigestList&) = default;
    CodeDigestList& operator=(const CodeDigestList&) = default;
    CodeDigestList(CodeDigestList&&) = default;
    CodeDigestList& operator=(CodeDigestList&&) = default;
    ~CodeDigestList() override;

    /// The SHA-256 of the bytes, as 64 lowercase hexadecimal digits.
    [[nodiscard]] static std::string Sha256(std::span<const std::byte> bytes);

    /// The version of the package this list belongs to.
    std::string PackageVersion;
    /// Asset name to `Sha256` of its bytes.
    std::map<std::string, std::string, std::less<>> Digests;
};

/// A digest list as the content tool writes it into a package: the list's bytes and their
/// signature.
struct SignedCodeDigestList
{
    std::string List;
    std::vector<std::byte> Signature;
};

/// One file of the hot-update code: its asset name and bytes.
using CodeFile = std::pair<std::string, std::span<const std::byte>>;

/// The digest list of `files` for `packageVersion`, signed with the Ed25519 private key in
/// `privateKeyPem` (PKCS#8 PEM, as `openssl genpkey -algorithm ed25519` writes it). A file named
/// twice throws ArgumentException; a key that is not an Ed25519 private key throws
/// CryptographicException.
[[nodiscard]] SignedCodeDigestList SignCodeDigests(std::string packageVersion,
                                                   std::span<const CodeFile> files,
                                                   std::string_view privateKeyPem);

}  // namespace Vyr
