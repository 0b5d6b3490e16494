#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Vyr::Tools
{

/// The content tool's side of the code signing key: it makes key pairs, and it puts the signed
/// digest list of a package's hot-update code into the package. The private key stays with
/// whoever builds the content; the application carries only the public key
/// (`PackageInfo.CodeSignKey`).
class CodeSigning
{
public:
    CodeSigning() = delete;

    /// The modules every signed package must carry.
    static constexpr std::string_view ModelModule{"HotDll_Model.dll"};
    static constexpr std::string_view HotfixModule{"HotDll_Hotfix.dll"};

    /// Writes a fresh Ed25519 key pair: the private key as PEM, readable by its owner only, and the
    /// public key as the Base64 text `PackageInfo.CodeSignKey` takes. Each file is written whole or
    /// not at all. An existing private key is never replaced: that throws IOException, since the
    /// content already signed with it would be lost.
    static void WriteKeyPair(const std::filesystem::path& privateKey, const std::filesystem::path& publicKey);

    /// Copies `source` to `staging` (replacing what is there) and adds, at its top, the digest list
    /// of every ".dll" file under it (the two modules and the metadata files) for `packageVersion`
    /// and its signature made with the PEM private key in `privateKeyFile`. Throws
    /// ArgumentException when a module is missing, or the source already holds files of the
    /// list's names; IOException when the key cannot be read; CryptographicException when it is
    /// no Ed25519 private key.
    static void StageSignedSource(const std::filesystem::path& source, const std::filesystem::path& staging,
                                  const std::string& packageVersion,
                                  const std::filesystem::path& privateKeyFile);
};

}  // namespace Vyr::Tools
