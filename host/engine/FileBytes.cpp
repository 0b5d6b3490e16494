/*
 * Reads whole files into memory, replaces files through a `ReplacingFile`, and checks relative
 * paths by their parts. Reading and writing both loop over pieces, because a stream read may
 * return less than asked and a write is split into bounded chunks. The path check never touches
 * the disk.
 */
#include "host/engine/FileBytes.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "core/errors/Exception.h"
#include "core/io/FileStream.h"
#include "core/io/ReplacingFile.h"

namespace fs = std::filesystem;

namespace Vyr::Engine
{

std::optional<std::vector<std::byte>> ReadFileIfExists(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing file may also set `error`, so only the other failures throw.
    if (error && status.type() != fs::file_type::not_found)
    {
        throw IOException("Cannot look for " + path + ": " + error.message());
    }
    if (status.type() != fs::file_type::regular)
    {
        return std::nullopt;
    }
    FileStream stream(path, FileMode::Open, FileAccess::Read);
    const std::int64_t length = stream.Length();
    // `Read` takes its offset and count as `int`, so the length must fit one.
    if (length > std::numeric_limits<int>::max())
    {
        throw IOException("The file " + path + " is too large to read at once");
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(length));
    const std::span<std::uint8_t> buffer(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    std::size_t done = 0;
    while (done < buffer.size())
    {
        const int read = stream.Read(buffer, static_cast<int>(done), static_cast<int>(buffer.size() - done));
        if (read == 0)
        {
            // Shrunk while being read: what is there is the file.
            bytes.resize(done);
            break;
        }
        done += static_cast<std::size_t>(read);
    }
    return bytes;
}

void WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes)
{
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    // `create_directories` also returns false when the folder already exists; only `error` tells a
    // failure apart.
    if (!parent.empty() && !fs::create_directories(parent, error) && error)
    {
        throw IOException("Cannot create the folder " + parent.string() + ": " + error.message());
    }
    ReplacingFile file(path);
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    std::size_t done = 0;
    constexpr std::size_t kChunk = std::size_t{1} << 30U;
    while (done < data.size())
    {
        // 2.5 GiB goes out as chunks of 1, 1 and 0.5 GiB; empty input writes nothing but is still
        // committed.
        const std::size_t count = std::min(kChunk, data.size() - done);
        file.Stream().Write(data.subspan(done, count));
        done += count;
    }
    file.Commit(ReplacingFile::Durability::Synced);
}

bool StaysBelowFolder(std::string_view relativePath)
{
    const fs::path relative{std::string(relativePath)};
    // A root name counts even without a root directory: on Windows "C:x" is relative, yet joining
    // it can leave the folder.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name())
    {
        return false;
    }
    // "a/b" passes; "a/../b" fails on its middle part, and "a/" fails because the trailing slash
    // yields an empty last part.
    return std::none_of(relative.begin(), relative.end(),
                        [](const fs::path& part) { return part == "." || part == ".." || part.empty(); });
}

}  // namespace Vyr::Engine
