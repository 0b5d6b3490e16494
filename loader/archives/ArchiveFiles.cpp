#include "loader/archives/ArchiveFiles.h"

#include <filesystem>

#include "core/errors/Exception.h"
#include "loader/archives/ResourceRoots.h"
#include "loader/web/DownloadResumeRecord.h"

namespace Vyr::Client
{

std::string ArchiveFiles::Directory()
{
    return ResourceRoots::CacheRoot() + "/" + ZipFilesInfo::ZipDirName;
}

bool ArchiveFiles::IsPlainFileName(std::string_view name) noexcept
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string ArchiveFiles::PathOf(const ZipFileInfo& record)
{
    const std::string name = record.Name.value_or(std::string{});
    if (!IsPlainFileName(name))
    {
        throw ArgumentException("The archive name \"" + name + "\" is not a plain file name");
    }
    return Directory() + "/" + name;
}

std::string ArchiveFiles::TemporaryPathOf(std::string_view archivePath)
{
    return std::string(archivePath) + ".tmp";
}

void ArchiveFiles::Delete(const std::string& archivePath)
{
    std::filesystem::remove(archivePath);
    DownloadResumeRecord::Remove(archivePath);
}

}  // namespace Vyr::Client
