// The build's signer of the sample content's hot-update code: makes the build's own sample key
// pair, and writes the signed digest list of the code files into a package's source folder.
#include <exception>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/FileBytes.h"
#include "loader/code/CodeDigestList.h"
#include "loader/code/CodeSignature.h"

namespace
{

// Printed to standard error when main finds no matching command. The raw string keeps its line
// breaks as typed, so it needs no escapes.
constexpr std::string_view Usage = R"(usage:
  vyr-sample-sign keygen PRIVATE_PEM PUBLIC_KEY_FILE
      a new Ed25519 key pair: the private key as PKCS#8 PEM, the public key as the Base64 text
      that PackageInfo.CodeSignKey holds
  vyr-sample-sign sign PRIVATE_PEM PACKAGE_VERSION OUT_DIR NAME=FILE...
      writes OUT_DIR/CodeDigestList.json and OUT_DIR/CodeDigestList.sig: the digests of the files
      under their asset names, for that package version, signed with the key
)";

std::vector<std::byte> ReadFile(const std::string& path)
{
    // A missing file comes back as an empty optional and is turned into an exception here, so
    // callers get contents or an error that names the path.
    std::optional<std::vector<std::byte>> bytes = Vyr::Engine::ReadFileIfExists(path);
    if (!bytes)
    {
        throw Vyr::IOException("no such file: " + path);
    }
    // Moves the vector out of the optional; returning *bytes directly would copy the whole file.
    return std::move(*bytes);
}

// The span only points into the text, so the string must outlive its use. Here it is a key or list
// held by a local of the caller.
std::span<const std::byte> BytesOf(const std::string& text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

// Index 0 holds the command word, so the paths start at 1; main has already checked that there are
// exactly three arguments.
int KeyGen(const std::vector<std::string>& arguments)
{
    const Vyr::CodeSignKeyPair pair = Vyr::CodeSignature::GenerateKeyPair();
    Vyr::Engine::WriteFileAtomically(arguments[1], BytesOf(pair.PrivateKeyPem));
    Vyr::Engine::WriteFileAtomically(arguments[2], BytesOf(pair.PublicKey));
    return 0;
}

// Reads every input and signs before the first write, so a malformed argument or a missing file
// leaves the output folder untouched.
int Sign(const std::vector<std::string>& arguments)
{
    const std::vector<std::byte> key = ReadFile(arguments[1]);
    const std::string pem(reinterpret_cast<const char*>(key.data()), key.size());
    std::vector<std::vector<std::byte>> contents;
    std::vector<std::string> names;
    for (std::size_t i = 4; i < arguments.size(); ++i)
    {
        // Splits at the first equals sign, so a=b=c means name a and file b=c. An empty name is
        // refused.
        const std::size_t equals = arguments[i].find('=');
        if (equals == std::string::npos || equals == 0)
        {
            throw Vyr::ArgumentException("a code file is given as NAME=FILE, not " + arguments[i]);
        }
        names.push_back(arguments[i].substr(0, equals));
        contents.push_back(ReadFile(arguments[i].substr(equals + 1)));
    }
    // Built only after names and contents have stopped growing, so any reference into their
    // elements stays valid through signing.
    std::vector<Vyr::CodeFile> files;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        files.emplace_back(names[i], contents[i]);
    }
    const Vyr::SignedCodeDigestList signedList = Vyr::SignCodeDigests(arguments[2], files, pem);
    const std::string out = arguments[3];
    Vyr::Engine::WriteFileAtomically(out + "/" + std::string(Vyr::CodeDigestList::Location),
                                     BytesOf(signedList.List));
    Vyr::Engine::WriteFileAtomically(out + "/" + std::string(Vyr::CodeDigestList::SignatureLocation),
                                     signedList.Signature);
    return 0;
}

}  // namespace

// Exit codes: 0 when the command succeeds, 2 when the arguments match no command, 1 after an
// exception.
int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try
    {
        if (arguments.size() == 3 && arguments[0] == "keygen")
        {
            return KeyGen(arguments);
        }
        // Five is the command, key, version, folder and at least one code file.
        if (arguments.size() >= 5 && arguments[0] == "sign")
        {
            return Sign(arguments);
        }
        std::cerr << Usage;
        return 2;
    }
    catch (const Vyr::Exception& e)
    {
        std::cerr << "vyr-sample-sign: " << e.Message() << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "vyr-sample-sign: " << e.what() << "\n";
    }
    return 1;
}
