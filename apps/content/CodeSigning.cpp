/*
 * Creates code signing key pairs and prepares a signed copy of a package's source folder. Staging
 * reads the key and the code files and signs their digests before it touches the staging folder,
 * so a refused source or key leaves the folder as it was. Both operations write their own files
 * through WriteWhole, which fills a temporary file and then commits it.
 */
#include "apps/content/CodeSigning.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "core/io/ReplacingFile.h"
#include "host/assets/PackageStorage.h"
#include "loader/code/CodeDigestList.h"
#include "loader/code/CodeSignature.h"

namespace Vyr::Tools
{
namespace
{

namespace fs = std::filesystem;

void WriteWhole(const fs::path& path, std::span<const std::byte> bytes, bool ownerOnly)
{
    // A bare name such as "key.pem" has an empty parent path, which names no folder to create.
    if (path.has_parent_path())
    {
        fs::create_directories(path.parent_path());
    }
    ReplacingFile file(path.string());
    if (ownerOnly)
    {
        // Before the first byte goes in, so the key is never readable by others, not even briefly.
        fs::permissions(file.TemporaryPath(), fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace);
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    file.Stream().Write(std::span(data, bytes.size()));
    // The commit comes last, so an exception while writing leaves the file uncommitted.
    file.Commit(ReplacingFile::Durability::Synced);
}

void WriteWhole(const fs::path& path, std::string_view text, bool ownerOnly)
{
    WriteWhole(path, std::as_bytes(std::span(text)), ownerOnly);
}

}  // namespace

void CodeSigning::WriteKeyPair(const fs::path& privateKey, const fs::path& publicKey)
{
    std::error_code error;
    // A failed check counts as an existing key: exists returns false on an error, and going on
    // could overwrite a key that merely could not be seen.
    if (fs::exists(privateKey, error) || error)
    {
        throw IOException("will not replace the private key " + privateKey.string() +
                          ": the content signed with it could no longer be checked");
    }
    const CodeSignKeyPair pair = CodeSignature::GenerateKeyPair();
    // The private key goes first, so if writing it fails the public key file is not touched.
    WriteWhole(privateKey, pair.PrivateKeyPem, true);
    WriteWhole(publicKey, pair.PublicKey, false);
}

void CodeSigning::StageSignedSource(const fs::path& source, const fs::path& staging,
                                    const std::string& packageVersion, const fs::path& privateKeyFile)
{
    if (!fs::is_directory(source))
    {
        throw ArgumentException("the source folder " + source.string() + " does not exist");
    }
    const std::optional<std::string> key = Assets::ReadWholeFile(privateKeyFile.string());
    if (!key)
    {
        throw IOException("cannot read the code signing key " + privateKeyFile.string());
    }

    // Every ".dll" of the package is code: the two modules and the metadata files. The package
    // builder refuses two files of one name, so names are the assets' locations here too.
    std::vector<std::pair<std::string, std::string>> code;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source))
    {
        const std::string name = entry.path().filename().string();
        // This compares the bare name at every depth and before the file type is looked at, so
        // "sub/" plus a reserved name is refused too, even for a folder.
        if (name == CodeDigestList::Location || name == CodeDigestList::SignatureLocation)
        {
            throw ArgumentException("the source already holds " + name +
                                    ", which the signed digest list would replace");
        }
        if (entry.is_regular_file() && name.ends_with(".dll"))
        {
            std::optional<std::string> bytes = Assets::ReadWholeFile(entry.path().string());
            // An unreadable code file stops the signing; skipping it would leave it out of the
            // signed list.
            if (!bytes)
            {
                throw IOException("cannot read " + entry.path().string());
            }
            code.emplace_back(name, std::move(*bytes));
        }
    }
    for (const std::string_view module : {ModelModule, HotfixModule})
    {
        const bool present =
            std::any_of(code.begin(), code.end(), [&](const auto& file) { return file.first == module; });
        if (!present)
        {
            throw ArgumentException("the source has no " + std::string(module) + " to sign");
        }
    }
    // The entries view the strings held in `code`, so `code` must be complete by now and stay
    // unchanged until the signing is done.
    std::vector<CodeFile> files;
    files.reserve(code.size());
    for (const auto& [name, bytes] : code)
    {
        files.emplace_back(name, std::as_bytes(std::span(bytes)));
    }
    const SignedCodeDigestList signedList = SignCodeDigests(packageVersion, files, *key);

    // Files left from an earlier run would end up in the package, and the copy below, given no
    // overwrite option, fails on files that already exist.
    fs::remove_all(staging);
    fs::create_directories(staging);
    fs::copy(source, staging, fs::copy_options::recursive);
    // Written after the copy; the name check above ensures that neither file replaces one from the
    // source.
    WriteWhole(staging / CodeDigestList::Location, signedList.List, false);
    WriteWhole(staging / CodeDigestList::SignatureLocation, signedList.Signature, false);
}

}  // namespace Vyr::Tools
