#include "core/crypto/MD5Helper.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "core/errors/CryptographicException.h"
#include "core/io/FileStream.h"
#include "core/text/ByteHelper.h"
#include "core/text/StringHelper.h"

namespace Vyr
{
namespace
{

struct DigestContextDeleter
{
    void operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }
};

// Feeds the bytes `read` hands out (an empty span at the end) through MD5.
template <typename Read>
[[nodiscard]] std::string Digest(Read read)
{
    const std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
    {
        throw CryptographicException("Cannot start an MD5 digest");
    }
    for (std::span<const std::uint8_t> chunk = read(); !chunk.empty(); chunk = read())
    {
        EVP_DigestUpdate(context.get(), chunk.data(), chunk.size());
    }
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &size);
    return ByteHelper::ToHex(std::span(digest).first(size), "x2");
}

}  // namespace

std::string MD5Helper::FileMD5(const std::string& filePath)
{
    FileStream stream(filePath, FileMode::Open, FileAccess::Read);
    return GenerateMD5(stream);
}

std::string MD5Helper::GenerateMD5(std::string_view txt)
{
    bool done = false;
    return Digest(
        [&]() -> std::span<const std::uint8_t>
        {
            if (std::exchange(done, true))
            {
                return {};
            }
            return {reinterpret_cast<const std::uint8_t*>(txt.data()), txt.size()};
        });
}

std::string MD5Helper::GenerateMD5(Stream& inputStream)
{
    std::vector<std::uint8_t> buffer(std::size_t{64} << 10U);
    return Digest(
        [&]() -> std::span<const std::uint8_t>
        {
            const int read = inputStream.Read(buffer, 0, static_cast<int>(buffer.size()));
            return std::span(buffer).first(static_cast<std::size_t>(read));
        });
}

std::int64_t MD5Helper::GenerateIntID(std::string_view txt)
{
    const std::vector<std::uint8_t> bytes = StringHelper::ToByteArray(txt);
    if (bytes.size() < 8)
    {
        throw ArgumentException(
            "Destination array is not long enough to copy all the items in the collection. "
            "Check array index and length.");
    }
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
    {
        value = (value << 8U) | bytes[static_cast<std::size_t>(i)];
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace Vyr
