#include "core/io/ReplacingFile.h"

#include <filesystem>
#include <vector>

#include "core/text/ByteHelper.h"
#include "core/RandomGenerator.h"

namespace fs = std::filesystem;

namespace Vyr
{
namespace
{

[[nodiscard]] std::string RandomTag()
{
    std::vector<std::uint8_t> bytes(4);
    ByteHelper::WriteTo(bytes, 0, RandomGenerator::RandUInt32());
    return ByteHelper::ToHex(bytes);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target)
    : target_(std::move(target)),
      temporary_(target_ + ".tmp-" + RandomTag()),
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
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        throw IOException("Cannot replace " + target_ + ": " + error.message());
    }
}

}  // namespace Vyr
