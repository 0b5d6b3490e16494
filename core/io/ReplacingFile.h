#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/errors/Exception.h"
#include "core/io/FileStream.h"

namespace Vyr
{

/// A file written under a temporary name beside its target and renamed over the target on
/// `Commit`, so readers and crashes see the old file or the whole new one, never a torn one.
/// Dropped without a commit, it removes the temporary and leaves the target alone.
class ReplacingFile
{
public:
    enum class Durability : bool
    {
        /// The rename may reach the disk before the data; fine for what can be rebuilt.
        Fast,
        /// The data is on disk before the rename, so not even a power cut loses the file.
        Synced,
    };

    explicit ReplacingFile(std::string target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ReplacingFile(ReplacingFile&&) = delete;
    ReplacingFile& operator=(ReplacingFile&&) = delete;
    ~ReplacingFile();

    /// The temporary file, open for writing.
    [[nodiscard]] FileStream& Stream() { return *stream_; }
    [[nodiscard]] const std::string& TemporaryPath() const noexcept { return temporary_; }

    /// Whether `path` names a temporary of some ReplacingFile (one that is still being written, or
    /// was left by a crash), so that folder readers can pass it over.
    [[nodiscard]] static bool IsTemporaryPath(std::string_view path) noexcept;

    /// Closes the temporary and renames it over the target; throws IOException when it cannot.
    void Commit(Durability durability);

private:
    std::string target_;
    std::string temporary_;
    std::unique_ptr<FileStream> stream_;
};

}  // namespace Vyr
