#include "loader/archives/ResourceRoots.h"

#include <filesystem>
#include <system_error>

#include "core/errors/Exception.h"
#include "host/assets/AssetSystem.h"
#include "host/engine/Application.h"

namespace Vyr::Client
{

namespace fs = std::filesystem;

namespace
{

[[noreturn]] void Refuse(const std::string& folder, const std::string& why)
{
    throw ArgumentException("Refusing to delete the folder \"" + folder + "\": " + why);
}

// Whether `inner` lies strictly below `outer`; both are canonical.
bool StrictlyInside(const fs::path& inner, const fs::path& outer)
{
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace

std::string ResourceRoots::CacheRoot()
{
    return Assets::AssetSystem::GetCacheRoot();
}

std::string ResourceRoots::BuildinRoot()
{
    return Assets::AssetSystem::GetBuildinRoot();
}

void ResourceRoots::DeleteFolderInStorage(const std::string& folder)
{
    if (folder.empty())
    {
        Refuse(folder, "the path is empty");
    }
    const fs::path path(folder);
    if (!path.is_absolute())
    {
        Refuse(folder, "the path is not absolute");
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
    {
        return;
    }
    if (error)
    {
        Refuse(folder, error.message());
    }
    const fs::path target = fs::canonical(path, error);
    if (error)
    {
        Refuse(folder, error.message());
    }
    if (target == target.root_path())
    {
        Refuse(folder, "it is the root of the file system");
    }
    const fs::path storage = fs::canonical(Engine::Application::PersistentDataPath(), error);
    if (error || !StrictlyInside(target, storage))
    {
        Refuse(folder, "it is not inside the application's storage");
    }
    fs::remove_all(path);
}

}  // namespace Vyr::Client
