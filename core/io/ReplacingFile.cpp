/*
 * Writes go to a randomly tagged sibling of the target, and stream_ doubles as the state flag:
 * while it is set nothing has been committed, so the destructor deletes the temporary.
 */
#include "core/io/ReplacingFile.h"

#include <filesystem>
#include <vector>

#include "core/RandomGenerator.h"
#include "core/text/ByteHelper.h"

namespace fs = std::filesystem;

namespace Vyr
{
namespace
{

constexpr std::string_view TemporaryMark = ".tmp-";

[[nodiscard]] std::string RandomTag()
{
    std::vector<std::uint8_t> bytes(4);
    ByteHelper::WriteTo(bytes, 0, RandomGenerator::RandUInt32());
    return ByteHelper::ToHex(bytes);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target)
    : target_(std::move(target)),
      temporary_(target_ + std::string(TemporaryMark) + RandomTag()),
      stream_(std::make_unique<FileStream>(temporary_, FileMode::CreateNew, FileAccess::Write))
{
}

ReplacingFile::~ReplacingFile()
{
    if (stream_)
    {
        stream_.reset();
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

bool ReplacingFile::IsTemporaryPath(std::string_view path) noexcept
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is searched
    // whole; marks in folder names do not count.
    const auto name = path.substr(path.find_last_of('/') + 1);
    return name.find(TemporaryMark) != std::string_view::npos;
}

void ReplacingFile::Commit(Durability durability)
{
    if (durability == Durability::Synced)
    {
        stream_->Flush();
    }
    stream_.reset();
    std::error_code error;
    fs::rename(temporary_, target_, error);
    if (error)
    {
        // stream_ is already null here, so the destructor will skip the temporary and it has to be
        // removed now.
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        throw IOException("Cannot replace " + target_ + ": " + error.message());
    }
}

}  // namespace Vyr
