/*
 * Turns an extensionless resource path into a file of the running application's resources folder
 * and loads it as text or as a texture. Both loaders share one search, which differs only in the
 * extensions it accepts, then read the bytes and name the asset after the file's stem. An absent
 * file gives nullopt silently.
 */
#include "host/engine/Resources.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "host/engine/Application.h"
#include "host/engine/Console.h"
#include "host/engine/FileBytes.h"

namespace fs = std::filesystem;

namespace Vyr::Engine
{

namespace
{

constexpr std::array<std::string_view, 9> kTextExtensions{".txt",  ".json", ".bytes", ".xml", ".csv",
                                                          ".yaml", ".html", ".htm",   ".md"};
constexpr std::array<std::string_view, 1> kTextureExtensions{".png"};

// For "UI/Logo" it lists the "UI" subfolder and compares stems with "Logo". Only the last
// extension is cut from a file name, so "data.v1.json" is found as "data.v1".
template <std::size_t N>
std::optional<fs::path> Find(std::string_view path, const std::array<std::string_view, N>& extensions)
{
    if (!StaysBelowFolder(path))
    {
        return std::nullopt;
    }
    const fs::path relative{std::string(path)};
    const fs::path folder =
        fs::path(Application::Current().Settings().ResourcesPath) / relative.parent_path();
    const std::string stem = relative.filename().string();
    std::error_code error;
    std::vector<fs::path> matches;
    // With the error code, a folder that does not exist gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error))
    {
        const fs::path& file = entry.path();
        const std::string extension = file.extension().string();
        if (file.stem() == stem && entry.is_regular_file(error) &&
            std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
        {
            matches.push_back(file);
        }
    }
    if (matches.empty())
    {
        return std::nullopt;
    }
    // Directory order is unspecified, so the smallest path is taken to keep the choice stable:
    // "a.json" wins over "a.txt".
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::optional<TextAsset> Resources::LoadText(std::string_view path)
{
    const auto file = Find(path, kTextExtensions);
    if (!file)
    {
        return std::nullopt;
    }
    auto bytes = ReadFileIfExists(file->string());
    // The file can vanish between the search and the read.
    if (!bytes)
    {
        return std::nullopt;
    }
    TextAsset asset(std::move(*bytes));
    asset.SetName(file->stem().string());
    return asset;
}

std::optional<Texture2D> Resources::LoadTexture(std::string_view path)
{
    const auto file = Find(path, kTextureExtensions);
    if (!file)
    {
        return std::nullopt;
    }
    const auto bytes = ReadFileIfExists(file->string());
    if (!bytes)
    {
        return std::nullopt;
    }
    auto texture = Texture2D::FromPng(*bytes);
    if (!texture)
    {
        Console::LogWarning("The built-in texture " + file->string() + " is not a PNG image that decodes");
        return std::nullopt;
    }
    texture->SetName(file->stem().string());
    return texture;
}

}  // namespace Vyr::Engine
