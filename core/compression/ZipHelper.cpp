/*
 * Packs files and folders into zip archives, extracts archives, and compresses or inflates bare
 * zlib data. The UnZip overloads each turn their input into a libzip source and meet in
 * ExtractFrom, which opens the archive and lets Extraction check and write the entries one by one.
 * Packing runs through AddEntry, which only registers sources; their data is read when
 * CloseArchive runs, so whatever a source points at must live until then. Ownership passes from
 * the RAII wrappers to libzip at fixed points, where the wrapper has to let go. The process-wide
 * size limit bounds both archive extraction and the buffer growth in Decompress.
 */
#include "core/compression/ZipHelper.h"

#include <libdeflate.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <memory>

#include "core/errors/Exception.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"
#include "core/io/ReplacingFile.h"
#include "core/logging/Log.h"
#include "core/text/ByteHelper.h"

namespace fs = std::filesystem;

namespace Vyr
{
namespace
{

// 8 GiB until SetMaxUnpackedSize changes it. Atomic because it is shared by the whole process and
// may be set while another thread unpacks.
std::atomic<std::uint64_t> maxUnpackedSize{std::uint64_t{8} << 30U};

// 256 KiB, which also keeps the size of a chunk well within the int that Stream::Write takes.
constexpr std::size_t CopyChunkSize = std::size_t{256} << 10U;
constexpr int ArchiveCompressionLevel = 6;
constexpr int MaxSplitParts = 100;

struct ZipDeleter
{
    // Discarding drops the archive without writing pending changes, so an exception while packing
    // never commits a half-built archive. Only CloseArchive writes one.
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDeleter>;

struct ZipFileDeleter
{
    void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};

struct ZipSourceDeleter
{
    // Gives up one reference; libzip destroys the source when the last reference is gone.
    void operator()(zip_source_t* source) const noexcept { zip_source_free(source); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceDeleter>;

struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor* decompressor) const noexcept
    {
        libdeflate_free_decompressor(decompressor);
    }
};

// The record still belongs to the archive, file or source it came from, so it is only read here.
// The message is built before unwinding starts and the owner frees that record.
[[noreturn]] void ThrowZipError(const std::string& what, zip_error_t* error)
{
    throw IOException(what + ": " + zip_error_strerror(error));
}

[[noreturn]] void ThrowZipError(const std::string& what, int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text must be copied before zip_error_fini, because zip_error_strerror returns memory
    // that the record owns.
    const std::string message = what + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    throw IOException(message);
}

// What libzip's callback for a Stream works on. libzip asks the callback for the error of any
// step that failed, so every failing step records its error here first.
class StreamSourceState
{
public:
    // Keeps a reference to the stream, so the stream must outlive this state. Copying and moving
    // are deleted because libzip holds the raw address of the state.
    explicit StreamSourceState(Stream& stream) : stream_(stream) { zip_error_init(&error_); }
    StreamSourceState(const StreamSourceState&) = delete;
    StreamSourceState& operator=(const StreamSourceState&) = delete;
    StreamSourceState(StreamSourceState&&) = delete;
    StreamSourceState& operator=(StreamSourceState&&) = delete;
    ~StreamSourceState() { zip_error_fini(&error_); }

    // libzip reads archives through this callback, so any Stream (a file, memory, a network
    // buffer) can be extracted without first copying it somewhere libzip understands.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<StreamSourceState*>(state)->Answer(data, length, command);
    }

private:
    // Returns the -1 by which a libzip callback reports failure, after recording the reason that
    // ZIP_SOURCE_ERROR will hand over.
    zip_int64_t Fail(int zipError, int systemError)
    {
        zip_error_set(&error_, zipError, systemError);
        return -1;
    }

    // No exception may leave this method: its caller is libzip, which is C code and cannot be
    // unwound through. Each exception becomes an error code, and the archive call that failed is
    // later turned back into an IOException.
    zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        try
        {
            return Run(data, length, command);
        }
        catch (const std::bad_alloc&)
        {
            return Fail(ZIP_ER_MEMORY, 0);
        }
        catch (...)
        {
            // A stream that throws is a stream that cannot be read any further.
            return Fail(command == ZIP_SOURCE_SEEK ? ZIP_ER_SEEK : ZIP_ER_READ, EIO);
        }
    }

    zip_int64_t Run(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command)
        {
            case ZIP_SOURCE_OPEN:
                // Reading starts at the beginning wherever the caller left the stream. libzip may
                // open a source more than once, so the rewind belongs here and not in the
                // constructor.
                stream_.SetPosition(0);
                return 0;
            case ZIP_SOURCE_READ:
            {
                // Stream::Read counts in int, while libzip asks in 64 bits. Capping a request at 1
                // GiB keeps the cast in range, and a short read is allowed because libzip asks
                // again for the rest.
                const auto count = static_cast<int>(std::min<zip_uint64_t>(length, std::size_t{1} << 30U));
                return stream_.Read(
                    std::span(static_cast<std::uint8_t*>(data), static_cast<std::size_t>(count)), 0, count);
            }
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT:
            {
                auto* stat = static_cast<zip_stat_t*>(data);
                zip_stat_init(stat);
                // The size is the only property the stream can vouch for, so it is the only bit
                // marked valid. libzip needs it to find the directory at the end of the archive.
                stat->size = static_cast<zip_uint64_t>(stream_.Length());
                stat->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_SEEK:
            {
                // Translates an offset relative to the start, the current position or the end into
                // an absolute one, and rejects targets outside the stream. With 100 bytes and a
                // request for -22 from the end, the target is 78.
                const zip_int64_t target = zip_source_seek_compute_offset(
                    static_cast<zip_uint64_t>(stream_.Position()),
                    static_cast<zip_uint64_t>(stream_.Length()), data, length, &error_);
                // The helper has already filled error_, so calling Fail here would overwrite the
                // precise reason.
                if (target < 0)
                {
                    return -1;
                }
                stream_.SetPosition(target);
                return 0;
            }
            case ZIP_SOURCE_TELL:
                return stream_.Position();
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&error_, data, length);
            case ZIP_SOURCE_ACCEPT_EMPTY:
                return 0;  // no bytes are no archive, as for files
            case ZIP_SOURCE_SUPPORTS:
                // The list ends with -1. Seek and tell have to be in it, since libzip reads an
                // archive from a seekable source; no write commands appear, so the stream is
                // read-only to libzip.
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                      ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                                                      ZIP_SOURCE_ACCEPT_EMPTY, -1);
            case ZIP_SOURCE_FREE:
                // Nothing to free: the state lives on the stack of UnZip and the stream belongs to
                // its caller.
                return 0;
            default:
                return Fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    Stream& stream_;
    zip_error_t error_{};
};

// Takes the source by value, so it is released on every path: by this parameter when opening
// fails, by the archive once opening succeeds.
[[nodiscard]] ZipArchive OpenForReading(ZipSource source, std::string_view password)
{
    zip_error_t error;
    zip_error_init(&error);
    // On failure libzip leaves the source with the caller, and the wrapper frees it during
    // unwinding. On success the archive takes that reference, so the wrapper must release it or it
    // would be freed twice.
    zip_t* archive = zip_open_from_source(source.get(), ZIP_RDONLY, &error);
    if (archive == nullptr)
    {
        // Reading a directory entry, libzip reports a size or offset of 0xFFFFFFFF (the mark that
        // the real value stands in a Zip64 record) that has no such record as a missing file.
        const std::string reason = zip_error_code_zip(&error) == ZIP_ER_NOENT
                                       ? "an entry declares 0xFFFFFFFF bytes (the Zip64 mark) but has no "
                                         "Zip64 record with its real size"
                                       : zip_error_strerror(&error);
        zip_error_fini(&error);
        throw IOException("Cannot read the zip archive: " + reason);
    }
    zip_error_fini(&error);
    (void)source.release();  // the archive owns it now
    ZipArchive owned(archive);
    // The string copy supplies the terminating NUL that a string_view does not promise. An empty
    // password sets nothing, so encrypted entries then fail when they are opened.
    if (!password.empty() && zip_set_default_password(archive, std::string(password).c_str()) != 0)
    {
        ThrowZipError("Cannot set the archive password", zip_get_error(archive));
    }
    return owned;
}

// The entry's path relative to the target folder, or an exception when following it could
// leave that folder. Backslashes are separators, as the archive tools that write them mean.
[[nodiscard]] std::string SafeEntryPath(std::string_view rawName)
{
    std::string name(rawName);
    // Must come before the checks, so that "..\x" is split and refused just like "../x".
    std::replace(name.begin(), name.end(), '\\', '/');
    const auto refuse = [&](const char* why)
    { throw IOException("Refusing zip entry \"" + name + "\": " + why); };
    if (name.find('\0') != std::string::npos)
    {
        refuse("the name holds a NUL byte");
    }
    if (name.front() == '/')
    {
        refuse("the path is absolute");
    }
    // Refuses names such as "C:/x" and also "C:x", whatever the platform.
    if (name.size() >= 2 && name[1] == ':')
    {
        refuse("the path has a drive prefix");
    }
    std::size_t start = 0;
    // Compares whole components, so "a..b" passes while "a/../b" is refused: the first round sees
    // "a" at 0 to 1, the second sees ".." at 2 to 4. When no slash is left, min turns npos into
    // the name's length and the last component is still checked.
    while (start <= name.size())
    {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (std::string_view(name).substr(start, end - start) == "..")
        {
            refuse("the path steps out with \"..\"");
        }
        start = end + 1;
    }
    return name;
}

[[nodiscard]] bool IsSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
    {
        return false;
    }
    // For entries made on Unix the file mode sits in the upper 16 bits. Attributes of 0xA1FF0000
    // shift to 0xA1FF, and masking with S_IFMT leaves 0xA000, which is S_IFLNK. Entries from other
    // systems carry no such mode there.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16U) & S_IFMT) == S_IFLNK;
}

// Extracts one archive, once. It borrows the archive, the folder and the progress callback, all of
// which must outlive it, and it carries the running totals from entry to entry.
class Extraction
{
public:
    Extraction(zip_t* archive, const std::string& folder, bool isCover, const ZipProgress& progress)
        : archive_(archive),
          folder_(folder),
          isCover_(isCover),
          progress_(progress),
          buffer_(CopyChunkSize),
          limit_(ZipHelper::MaxUnpackedSize())
    {
    }

    void Run()
    {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        for (zip_int64_t index = 0; index < count; ++index)
        {
            // The first refused or unreadable entry throws and ends the run. Files already written
            // by earlier entries stay where they are.
            ExtractEntry(static_cast<zip_uint64_t>(index));
        }
    }

private:
    void ExtractEntry(zip_uint64_t index)
    {
        zip_stat_t stat;
        if (zip_stat_index(archive_, index, 0, &stat) != 0)
        {
            ThrowZipError("Cannot read a zip entry", zip_get_error(archive_));
        }
        const std::string_view rawName =
            (stat.valid & ZIP_STAT_NAME) != 0 && stat.name != nullptr ? stat.name : "";
        // Both slashes count, since the name has not been normalised yet. An empty folder in the
        // archive is therefore not created.
        if (rawName.empty() || rawName.back() == '/' || rawName.back() == '\\')
        {
            return;  // folders come into being with the files inside them
        }
        const std::string relative = SafeEntryPath(rawName);
        if (IsSymbolicLink(archive_, index))
        {
            throw IOException("Refusing zip entry \"" + relative + "\": it is a symbolic link");
        }
        // The declared size is what CopyEntry checks the data against, and both sizes feed the
        // progress totals, so an entry without them cannot be handled.
        if ((stat.valid & ZIP_STAT_SIZE) == 0 || (stat.valid & ZIP_STAT_COMP_SIZE) == 0)
        {
            throw IOException("Refusing zip entry \"" + relative + "\": its sizes are unknown");
        }
        // Plain joining works because folder_ ends with a slash and the relative path does not
        // start with one.
        const std::string target = folder_ + relative;
        if (const auto slash = relative.rfind('/'); slash != std::string::npos)
        {
            fs::create_directories(folder_ + relative.substr(0, slash));
        }
        // Without isCover an existing target is kept as it is. Such an entry is never opened, and
        // counts neither towards the limit nor towards progress.
        if (!isCover_ && fs::exists(target))
        {
            return;
        }
        CopyEntry(index, relative, target, stat.size);
        uncompressed_ += static_cast<std::int64_t>(stat.size);
        compressed_ += static_cast<std::int64_t>(stat.comp_size);
        if (progress_)
        {
            // Reports totals so far, not the size of this entry: after entries of 10 and 30 bytes
            // the first argument is 10, then 40. The call comes after the file was committed.
            progress_(uncompressed_, compressed_);
        }
    }

    void CopyEntry(zip_uint64_t index, const std::string& relative, const std::string& target,
                   zip_uint64_t declared)
    {
        const std::unique_ptr<zip_file_t, ZipFileDeleter> entry(zip_fopen_index(archive_, index, 0));
        if (!entry)
        {
            ThrowZipError("Cannot open zip entry \"" + relative + "\"", zip_get_error(archive_));
        }
        // Created only after the entry opened, so a wrong password or unsupported method fails
        // before the target is involved.
        ReplacingFile file(target);
        for (;;)
        {
            const zip_int64_t read = zip_fread(entry.get(), buffer_.data(), buffer_.size());
            if (read < 0)
            {
                ThrowZipError("Cannot read zip entry \"" + relative + "\"", zip_file_get_error(entry.get()));
            }
            if (read == 0)
            {
                break;
            }
            const auto size = static_cast<zip_uint64_t>(read);
            // Both counters grow before the write, so a chunk that breaks a limit is refused
            // before any of it reaches the file. The data is counted as it arrives because the
            // declared size is only a claim made by the archive.
            entryWritten_ += size;
            totalWritten_ += size;
            if (entryWritten_ > declared)
            {
                throw IOException("Refusing zip entry \"" + relative +
                                  "\": it holds more than its declared size");
            }
            // The total runs over the whole archive, so many small entries hit the limit just as
            // one large entry does.
            if (totalWritten_ > limit_)
            {
                throw IOException("Refusing zip archive: it unpacks to more than " + std::to_string(limit_) +
                                  " bytes");
            }
            file.Stream().Write(buffer_, 0, static_cast<int>(read));
        }
        // More than declared was refused in the loop, so only a shortfall can get here. The check
        // stands before Commit, so a short entry is never committed.
        if (entryWritten_ != declared)
        {
            throw IOException("Refusing zip entry \"" + relative +
                              "\": it holds less than its declared size");
        }
        // Reset for the next entry. The throwing paths need no reset, because an exception ends
        // the whole extraction.
        entryWritten_ = 0;
        file.Commit(ReplacingFile::Durability::Fast);
    }

    zip_t* archive_;
    const std::string& folder_;
    bool isCover_;
    const ZipProgress& progress_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t limit_;
    std::uint64_t entryWritten_ = 0;
    std::uint64_t totalWritten_ = 0;
    std::int64_t uncompressed_ = 0;
    std::int64_t compressed_ = 0;
};

// Makes the folder ready to be used as a prefix: "out\data" becomes "out/data/", and a slash
// already at the end is not doubled.
[[nodiscard]] std::string NormalisedFolder(const std::string& folder)
{
    std::string normalised = folder;
    std::replace(normalised.begin(), normalised.end(), '\\', '/');
    if (!normalised.ends_with('/'))
    {
        normalised += '/';
    }
    return normalised;
}

// The common end of all extraction paths. It returns true or throws; the false that UnZip and
// UnZipSplit can return comes from their own check that the file exists.
bool ExtractFrom(ZipSource source, const std::string& zipedFolder, bool isCover, std::string_view password,
                 const ZipProgress& progress)
{
    fs::create_directories(zipedFolder);
    const std::string folder = NormalisedFolder(zipedFolder);
    // Named so that it outlives the Extraction below, which holds only the raw pointer.
    const ZipArchive archive = OpenForReading(std::move(source), password);
    Extraction(archive.get(), folder, isCover, progress).Run();
    return true;
}

// Extraction often runs on a worker thread whose caller only sees the rethrown exception, so
// the failure is logged where it happens.
template <typename Extract>
bool LoggingFailures(Extract extract)
{
    try
    {
        return extract();
    }
    catch (...)
    {
        Log::Error(std::current_exception());
        // Rethrows the same exception, so the caller still gets the original type and message.
        throw;
    }
}

// Calls `create` with a libzip error record and owns the source it returns.
template <typename Create>
[[nodiscard]] ZipSource NewSource(Create create)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = create(&error);
    if (source == nullptr)
    {
        const std::string message = std::string("Cannot open the zip source: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        throw IOException(message);
    }
    zip_error_fini(&error);
    return ZipSource(source);
}

// Reads the caller's bytes in place: they outlive the extraction, so no copy is needed.
bool ExtractBytes(std::span<const std::uint8_t> bytes, const std::string& zipedFolder, bool isCover,
                  std::string_view password, const ZipProgress& progress)
{
    if (bytes.empty())
    {
        // libzip takes an empty buffer for an empty archive; an empty file it refuses.
        ThrowZipError("Cannot read the zip archive", ZIP_ER_NOZIP);
    }
    // The 0 tells libzip not to free the buffer, which stays the caller's.
    ZipSource source = NewSource([&](zip_error_t* error)
                                 { return zip_source_buffer_create(bytes.data(), bytes.size(), 0, error); });
    return ExtractFrom(std::move(source), zipedFolder, isCover, password, progress);
}

// Joins the parts in memory and extracts them as one archive: "data.zip" is read from "data.zip0",
// "data.zip1" and so on. Existing files are always overwritten.
bool ExtractSplit(const std::string& fileToUnZip, const std::string& zipedFolder, std::string_view password,
                  const ZipProgress& progress)
{
    MemoryStream joined;
    for (int part = 0; part < MaxSplitParts; ++part)
    {
        const std::string path = fileToUnZip + std::to_string(part);
        // The first missing number ends the sequence, so a part after a gap is not read.
        if (!fs::is_regular_file(path))
        {
            break;
        }
        FileStream stream(path, FileMode::Open, FileAccess::Read);
        stream.CopyTo(joined);
    }
    return ExtractBytes(joined.Bytes(), zipedFolder, true, password, progress);
}

[[nodiscard]] int EncryptionMethod()
{
    // AES where libzip was built with a crypto backend; the traditional method otherwise.
    return zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
}

// Adds one entry whose data libzip reads from `source` when the archive is closed.
void AddEntry(zip_t* archive, const std::string& name, ZipSource source, std::string_view password)
{
    const zip_int64_t index =
        zip_file_add(archive, name.c_str(), source.get(), ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0)
    {
        ThrowZipError("Cannot add \"" + name + "\" to the archive", zip_get_error(archive));
    }
    (void)source.release();  // the archive owns it now
    const auto entry = static_cast<zip_uint64_t>(index);
    // The steps stop at the first failure, and the archive's error record then describes that
    // step. Encryption is set only for a non-empty password.
    if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, ArchiveCompressionLevel) != 0 ||
        zip_file_set_mtime(archive, entry, std::time(nullptr), 0) != 0 ||
        (!password.empty() &&
         zip_file_set_encryption(archive, entry, static_cast<zip_uint16_t>(EncryptionMethod()),
                                 std::string(password).c_str()) != 0))
    {
        ThrowZipError("Cannot set up \"" + name + "\" in the archive", zip_get_error(archive));
    }
}

// The files of a folder first, then each sub-folder; names are relative with "/" separators.
void AddTree(zip_t* archive, const fs::path& folder, const std::string& prefix, std::string_view password)
{
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        (entry.is_directory() ? folders : files).push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes the order of entries repeatable.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& file : files)
    {
        ZipSource source =
            NewSource([&](zip_error_t* error) { return zip_source_file_create(file.c_str(), 0, -1, error); });
        AddEntry(archive, prefix + file.filename().string(), std::move(source), password);
    }
    for (const fs::path& sub : folders)
    {
        AddTree(archive, sub, prefix + sub.filename().string() + "/", password);
    }
}

// Takes the archive by value because it is finished either way. zip_close frees the archive only
// when it succeeds; after a failure the wrapper still owns it and discards it, once the error text
// has been read.
void CloseArchive(ZipArchive archive)
{
    if (zip_close(archive.get()) != 0)
    {
        ThrowZipError("Cannot write the archive", zip_get_error(archive.get()));
    }
    (void)archive.release();  // zip_close freed it
}

[[nodiscard]] ZipArchive CreateArchiveFile(const std::string& path)
{
    int code = 0;
    // ZIP_TRUNCATE ignores the contents of an archive that already exists, so old entries do not
    // mix with the new ones.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
    {
        ThrowZipError("Cannot create the archive " + path, code);
    }
    return ZipArchive(archive);
}

}  // namespace

std::uint64_t ZipHelper::MaxUnpackedSize() noexcept
{
    // Relaxed order is enough: the limit is a lone number and no other data is published along
    // with it.
    return maxUnpackedSize.load(std::memory_order_relaxed);
}

void ZipHelper::SetMaxUnpackedSize(std::uint64_t bytes) noexcept
{
    maxUnpackedSize.store(bytes, std::memory_order_relaxed);
}

std::vector<std::uint8_t> ZipHelper::Compress(std::span<const std::uint8_t> content)
{
    // compressBound gives the worst case for this input, so one call to compress2 always has room.
    // length goes in as the capacity and comes back as the bytes used, hence the resize at the
    // end.
    uLongf length = compressBound(static_cast<uLong>(content.size()));
    std::vector<std::uint8_t> compressed(length);
    const int result =
        compress2(compressed.data(), &length, content.data(), static_cast<uLong>(content.size()), 9);
    if (result != Z_OK)
    {
        throw IOException("zlib compression failed: " + std::string(zError(result)));
    }
    compressed.resize(length);
    return compressed;
}

std::vector<std::uint8_t> ZipHelper::Decompress(std::span<const std::uint8_t> content)
{
    return Decompress(content, 0, static_cast<int>(content.size()));
}

std::vector<std::uint8_t> ZipHelper::Decompress(std::span<const std::uint8_t> content, int offset, int count)
{
    // Must run before subspan, which does not check its arguments and would treat a negative
    // offset as a huge one.
    ByteHelper::CheckRange(content.size(), offset, count);
    const auto input = content.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
    {
        throw std::bad_alloc();
    }
    // The size is not stored in a zlib stream: guess, and grow when the guess was short. libdeflate
    // inflates in one call several times faster than zlib's streaming inflater.
    const std::uint64_t limit = MaxUnpackedSize();
    // An input of 1,000 bytes starts at the floor of 4,096, and one of 10,000 bytes at 40,000. The
    // floor also gives tiny or empty inputs a usable buffer.
    std::size_t capacity = std::max<std::size_t>(input.size() * 4, 4096);
    for (;;)
    {
        // Each attempt inflates from the beginning into a fresh buffer, since libdeflate cannot
        // resume a call that ran out of space.
        std::vector<std::uint8_t> output(capacity);
        std::size_t consumed = 0;
        std::size_t produced = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress_ex(decompressor.get(), input.data(), input.size(), output.data(),
                                          output.size(), &consumed, &produced);
        if (result == LIBDEFLATE_SUCCESS)
        {
            output.resize(produced);
            // Gives memory back only when more than half is unused: 1,000 bytes in a buffer of
            // 4,096 are shrunk, 3,000 are not, which saves a copy.
            if (output.capacity() > produced * 2)
            {
                output.shrink_to_fit();
            }
            return output;
        }
        // Only a buffer that was too small is worth another attempt; damaged data would fail at
        // any size.
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE)
        {
            throw FormatException("The zlib data is damaged or truncated.");
        }
        if (capacity >= limit)
        {
            throw IOException("The zlib data inflates to more than " + std::to_string(limit) + " bytes.");
        }
        // Grows fourfold, so 4,096 becomes 16,384 and then 65,536, and stops exactly at the limit.
        // The sum is done in 64 bits before the cast, and the check above ends the loop once an
        // attempt with that much room has failed.
        capacity = static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{capacity} * 4, limit));
    }
}

bool ZipHelper::UnZip(const std::string& fileToUnZip, const std::string& zipedFolder, bool isCover,
                      std::string_view password, const ZipProgress& progress)
{
    // A path that is not a regular file gives false and logs nothing; each later failure is logged
    // and thrown.
    if (!fs::is_regular_file(fileToUnZip))
    {
        return false;
    }
    return LoggingFailures(
        [&]
        {
            ZipSource source =
                NewSource([&](zip_error_t* error)
                          { return zip_source_file_create(fileToUnZip.c_str(), 0, -1, error); });
            return ExtractFrom(std::move(source), zipedFolder, isCover, password, progress);
        });
}

bool ZipHelper::UnZip(std::span<const std::uint8_t> filedata, const std::string& zipedFolder, bool isCover,
                      std::string_view password, const ZipProgress& progress)
{
    return LoggingFailures([&] { return ExtractBytes(filedata, zipedFolder, isCover, password, progress); });
}

bool ZipHelper::UnZip(Stream& mStream, const std::string& zipedFolder, bool isCover,
                      std::string_view password, const ZipProgress& progress)
{
    return LoggingFailures(
        [&]
        {
            // The state outlives the source: the archive that owns the source is gone when
            // ExtractFrom returns.
            StreamSourceState state(mStream);
            ZipSource source = NewSource(
                [&](zip_error_t* error)
                { return zip_source_function_create(&StreamSourceState::Callback, &state, error); });
            return ExtractFrom(std::move(source), zipedFolder, isCover, password, progress);
        });
}

bool ZipHelper::UnZipSplit(const std::string& fileToUnZip, const std::string& zipedFolder,
                           std::string_view password, const ZipProgress& progress)
{
    // Part 0 has to exist, otherwise there is nothing to extract and the result is false.
    if (!fs::is_regular_file(fileToUnZip + "0"))
    {
        return false;
    }
    return LoggingFailures([&] { return ExtractSplit(fileToUnZip, zipedFolder, password, progress); });
}

bool ZipHelper::ZipFile(const std::string& fileToZip, const std::string& zipedFile, std::string_view password)
{
    if (!fs::is_regular_file(fileToZip))
    {
        return false;
    }
    // The source is read whole before the archive is created, so zipping a file onto itself works.
    MemoryStream content;
    {
        FileStream stream(fileToZip, FileMode::Open, FileAccess::Read);
        stream.CopyTo(content);
    }
    // content is declared before the archive and so destroyed after it. The source points into its
    // bytes without a copy, and libzip reads them only in CloseArchive.
    ZipArchive archive = CreateArchiveFile(zipedFile);
    ZipSource source = NewSource(
        [&](zip_error_t* error)
        { return zip_source_buffer_create(content.Bytes().data(), content.Bytes().size(), 0, error); });
    // Only the file name is stored, so "dir/a.txt" becomes the entry "a.txt".
    AddEntry(archive.get(), fs::path(fileToZip).filename().string(), std::move(source), password);
    CloseArchive(std::move(archive));
    return true;
}

bool ZipHelper::ZipDirectory(const std::string& folderToZip, const std::string& zipedFile,
                             std::string_view password)
{
    if (!fs::is_directory(folderToZip))
    {
        return false;
    }
    ZipArchive archive = CreateArchiveFile(zipedFile);
    AddTree(archive.get(), folderToZip, "", password);
    CloseArchive(std::move(archive));
    return true;
}

// Returns the address of the given stream, or null when the folder does not exist. The stream
// receives bytes only after the archive was built completely, so a failure while packing leaves it
// untouched.
Stream* ZipHelper::ZipDirectoryToZipStream(const std::string& folderToZip, Stream& stream,
                                           std::string_view password)
{
    if (!fs::is_directory(folderToZip))
    {
        return nullptr;
    }
    // libzip writes into a growable buffer source, which we keep past the close and then copy out.
    const ZipSource buffer =
        NewSource([](zip_error_t* error) { return zip_source_buffer_create(nullptr, 0, 0, error); });
    // The source now has two references. The archive takes one and zip_close drops it; the other
    // stays with `buffer`, so the written bytes survive the close and can be read below.
    zip_source_keep(buffer.get());
    zip_error_t error;
    zip_error_init(&error);
    zip_t* raw = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (raw == nullptr)
    {
        zip_source_free(buffer.get());  // drop the reference zip_open_from_source did not take
        const std::string message = std::string("Cannot create the archive: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        throw IOException(message);
    }
    zip_error_fini(&error);
    ZipArchive archive(raw);
    AddTree(archive.get(), folderToZip, "", password);
    CloseArchive(std::move(archive));

    // Possible only after the close, because that is when libzip writes the archive into the
    // buffer.
    if (zip_source_open(buffer.get()) != 0)
    {
        ThrowZipError("Cannot read the written archive", zip_source_error(buffer.get()));
    }
    std::vector<std::uint8_t> chunk(CopyChunkSize);
    for (;;)
    {
        const zip_int64_t read = zip_source_read(buffer.get(), chunk.data(), chunk.size());
        if (read < 0)
        {
            zip_source_close(buffer.get());
            ThrowZipError("Cannot read the written archive", zip_source_error(buffer.get()));
        }
        if (read == 0)
        {
            break;
        }
        stream.Write(chunk, 0, static_cast<int>(read));
    }
    zip_source_close(buffer.get());
    return &stream;
}

bool ZipHelper::ZipDirectoryToStream(const std::string& folderToZip, Stream& stream,
                                     std::string_view password)
{
    return ZipDirectoryToZipStream(folderToZip, stream, password) != nullptr;
}

// Chooses by what the path is at the moment of the call. A path that is neither a folder nor a
// regular file gives false, and no archive is created.
bool ZipHelper::Zip(const std::string& fileToZip, const std::string& zipedFile, std::string_view password)
{
    if (fs::is_directory(fileToZip))
    {
        return ZipDirectory(fileToZip, zipedFile, password);
    }
    if (fs::is_regular_file(fileToZip))
    {
        return ZipFile(fileToZip, zipedFile, password);
    }
    return false;
}

}  // namespace Vyr
