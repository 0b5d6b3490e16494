#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/Stream.h"

namespace Vyr
{

/// Progress of an extraction: uncompressed bytes written so far, compressed bytes consumed so far.
/// Called on the extracting thread.
using ZipProgress = std::function<void(std::int64_t uncompressed, std::int64_t compressed)>;

/// zlib compression of byte arrays, and zip archives: extraction into a folder and creation from
/// a file or a folder tree. An empty `password` means none; when given it is used for reading and
/// writing. Extraction trusts nothing in the archive: an entry that would land outside the target
/// folder, a symbolic link, a size that differs from the one declared, or a total beyond
/// `MaxUnpackedSize()` stops it with an exception.
class ZipHelper
{
public:
    ZipHelper() = delete;

    /// zlib format (RFC 1950) at level 9.
    [[nodiscard]] static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> content);
    /// Inflates one zlib stream; truncated or damaged input throws FormatException.
    [[nodiscard]] static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> content);
    [[nodiscard]] static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> content,
                                                              int offset, int count);

    /// False when the archive file does not exist; otherwise extracts it (see the stream form).
    static bool UnZip(const std::string& fileToUnZip, const std::string& zipedFolder, bool isCover,
                      std::string_view password = {}, const ZipProgress& progress = {});
    static bool UnZip(std::span<const std::uint8_t> filedata, const std::string& zipedFolder, bool isCover,
                      std::string_view password = {}, const ZipProgress& progress = {});
    /// Extracts every file entry, in archive order, under `zipedFolder` (created when missing).
    /// With `isCover` false an existing file is kept and its entry not counted. Each file is
    /// written under a temporary name and renamed into place, so a failure leaves no torn file;
    /// files finished before it stay. Empty input is no archive, through every overload alike.
    /// Failures (a damaged archive, a stream whose reads throw) are logged and thrown again as
    /// IOException.
    static bool UnZip(Stream& mStream, const std::string& zipedFolder, bool isCover,
                      std::string_view password = {}, const ZipProgress& progress = {});

    /// Joins the parts `fileToUnZip` + "0", "1", ... (up to "99", until one is missing) and
    /// extracts them, overwriting; false when part "0" is missing.
    static bool UnZipSplit(const std::string& fileToUnZip, const std::string& zipedFolder,
                           std::string_view password = {}, const ZipProgress& progress = {});

    /// An archive holding the one file under its file name; false when the file does not exist.
    static bool ZipFile(const std::string& fileToZip, const std::string& zipedFile,
                        std::string_view password = {});
    /// The folder tree as an archive file (created or truncated); false when the folder is missing.
    static bool ZipDirectory(const std::string& folderToZip, const std::string& zipedFile,
                             std::string_view password = {});
    /// Writes the folder tree as an archive into `stream` at its position, leaving it open;
    /// returns the stream written to, or null when the folder is missing.
    static Stream* ZipDirectoryToZipStream(const std::string& folderToZip, Stream& stream,
                                           std::string_view password = {});
    static bool ZipDirectoryToStream(const std::string& folderToZip, Stream& stream,
                                     std::string_view password = {});
    /// `ZipDirectory` for a folder, `ZipFile` for a file, else false.
    static bool Zip(const std::string& fileToZip, const std::string& zipedFile,
                    std::string_view password = {});

    /// The cap on the bytes one extraction may write (8 GiB unless set); it stops archives that
    /// claim little and inflate to fill the storage.
    [[nodiscard]] static std::uint64_t MaxUnpackedSize() noexcept;
    static void SetMaxUnpackedSize(std::uint64_t bytes) noexcept;
};

}  // namespace Vyr
