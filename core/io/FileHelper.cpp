/*
 * Walks folder trees to list, empty, copy or rename their contents. The operations build on List,
 * which reads one folder completely before anything is done with its entries, so deleting or
 * creating files never disturbs a running directory iteration. Recursion handles the sub-folders
 * in listing and copying. Copying first compares resolved paths, then creates each folder before
 * filling it. Errors from std::filesystem are not caught here and stop an operation part way, with
 * the entries already handled left as they are.
 */
#include "core/io/FileHelper.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/errors/Exception.h"
#include "core/io/FileStream.h"
#include "core/io/ReplacingFile.h"

namespace fs = std::filesystem;

namespace Vyr
{
namespace
{

struct Listing
{
    std::vector<fs::path> Files;
    std::vector<fs::path> Folders;
};

// One folder's entries, sorted so that walks come out the same on every file system.
[[nodiscard]] Listing List(const fs::path& dir)
{
    Listing listing;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    {
        // Follows symbolic links, so a link to a folder is listed as a folder; whatever is not a
        // folder counts as a file.
        if (entry.is_directory())
        {
            listing.Folders.push_back(entry.path());
        }
        else
        {
            listing.Files.push_back(entry.path());
        }
    }
    std::sort(listing.Files.begin(), listing.Files.end());
    std::sort(listing.Folders.begin(), listing.Folders.end());
    return listing;
}

[[nodiscard]] bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes. Strings of different length compare unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// True when `child` is `parent` or lies below it, comparing whole components.
[[nodiscard]] bool IsWithin(const fs::path& child, const fs::path& parent)
{
    // Whole components keep siblings apart: for parent "/a/b", the child "/a/bc" fails at "bc"
    // against "b", where a plain text prefix test would accept it.
    auto c = child.begin();
    for (const fs::path& part : parent)
    {
        if (part.empty())
        {
            continue;  // the trailing empty component of "a/b/"
        }
        while (c != child.end() && c->empty())
        {
            ++c;
        }
        if (c == child.end() || !EqualsIgnoreCase(c->string(), part.string()))
        {
            return false;
        }
        ++c;
    }
    return true;
}

[[nodiscard]] fs::path FullPath(const std::string& path)
{
    // The weak form accepts a path whose last parts do not exist yet, as a copy's target often
    // does, while still resolving links and ".." in the part that exists.
    return fs::weakly_canonical(fs::absolute(path));
}

// Writes the copy under a temporary name and renames it over the target once it is on disk, so
// a copy that fails part way (a full disk) leaves the old target whole.
void CopyFile(const fs::path& source, const fs::path& target)
{
    ReplacingFile copy(target.string());
    {
        FileStream input(source.string(), FileMode::Open, FileAccess::Read);
        input.CopyTo(copy.Stream());
    }
    // Has to come before Commit, while the file still has its temporary name; the target then
    // appears with the source's permissions already set.
    fs::permissions(copy.TemporaryPath(), fs::status(source).permissions());
    copy.Commit(ReplacingFile::Durability::Synced);
}

void CopyTree(const fs::path& source, const fs::path& target)
{
    // An existing target folder is kept, so the copy merges into it: files that the source lacks
    // stay there.
    fs::create_directories(target);
    const Listing listing = List(source);
    for (const fs::path& file : listing.Files)
    {
        CopyFile(file, target / file.filename());
    }
    for (const fs::path& folder : listing.Folders)
    {
        CopyTree(folder, target / folder.filename());
    }
}

}  // namespace

std::vector<std::string> FileHelper::GetAllFiles(const std::string& dir, std::string_view searchPattern)
{
    std::vector<std::string> files;
    GetAllFiles(files, dir, searchPattern);
    return files;
}

void FileHelper::GetAllFiles(std::vector<std::string>& files, const std::string& dir,
                             std::string_view searchPattern)
{
    const std::string pattern(searchPattern);
    const Listing listing = List(dir);
    for (const fs::path& file : listing.Files)
    {
        // With flags 0, "*" also matches names that start with a dot, and matching is
        // case-sensitive. The pattern applies to file names only; sub-folders are entered whatever
        // they are called.
        if (fnmatch(pattern.c_str(), file.filename().c_str(), 0) == 0)
        {
            files.push_back(file.string());
        }
    }
    for (const fs::path& folder : listing.Folders)
    {
        GetAllFiles(files, folder.string(), searchPattern);
    }
}

void FileHelper::CleanDirectory(const std::string& dir)
{
    if (!fs::is_directory(dir))
    {
        return;
    }
    const Listing listing = List(dir);
    for (const fs::path& folder : listing.Folders)
    {
        // For a link to a folder this removes the link itself, not the contents of the folder it
        // points to.
        fs::remove_all(folder);
    }
    for (const fs::path& file : listing.Files)
    {
        fs::remove(file);
    }
}

void FileHelper::CopyDirectory(const std::string& srcDir, const std::string& tgtDir)
{
    // Without this check, copying "/a" to "/a/b" would create b, find it in the listing of "/a"
    // and copy it into itself without end. Equal paths are refused too.
    if (IsWithin(FullPath(tgtDir), FullPath(srcDir)))
    {
        throw Exception("父目录不能拷贝到子目录！");
    }
    if (!fs::is_directory(srcDir))
    {
        return;
    }
    CopyTree(srcDir, tgtDir);
}

void FileHelper::ReplaceExtensionName(const std::string& srcDir, std::string_view extensionName,
                                      std::string_view newExtensionName)
{
    // Each name ends with an empty suffix, so an empty extensionName would otherwise add the new
    // ending to every file.
    if (!fs::is_directory(srcDir) || extensionName.empty())
    {
        return;
    }
    // The list is complete before the first rename, so a file whose new name still matches, as
    // with ".txt" to ".bak.txt", is not renamed twice.
    for (const std::string& file : GetAllFiles(srcDir))
    {
        const std::string name = fs::path(file).filename().string();
        if (name.size() < extensionName.size() || !name.ends_with(extensionName))
        {
            continue;
        }
        // The suffix is cut off as plain text: "a/b.txt" with ".txt" and ".md" keeps 7 - 4 = 3
        // characters, "a/b", and becomes "a/b.md". The dot is only replaced when extensionName
        // contains it.
        const std::string renamed =
            file.substr(0, file.size() - extensionName.size()) + std::string(newExtensionName);
        fs::rename(file, renamed);
    }
}

}  // namespace Vyr
