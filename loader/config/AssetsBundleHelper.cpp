#include "loader/config/AssetsBundleHelper.h"

#include <filesystem>

#include "core/errors/Exception.h"
#include "host/engine/AssetBundle.h"
#include "host/engine/Console.h"
#include "host/engine/Resources.h"
#include "loader/config/Define.h"
#include "loader/config/PackagedAssetsHelper.h"
#include "loader/config/PathHelper.h"

namespace fs = std::filesystem;

namespace Vyr
{

namespace
{

std::string ResourceName(const std::string& fileName)
{
    return fs::path(fileName).stem().string();
}

[[noreturn]] void ThrowMissing(const std::string& fileName)
{
    throw IOException("The file " + fileName + " is neither packaged nor a built-in resource");
}

}  // namespace

std::string AssetsBundleHelper::LoadText(const std::string& fileName)
{
    if (const auto bytes = PackagedAssetsHelper::ReadAllBytes(fileName))
    {
        return {reinterpret_cast<const char*>(bytes->data()), bytes->size()};
    }
    if (const auto asset = Engine::Resources::LoadText(ResourceName(fileName)))
    {
        return asset->Text();
    }
    ThrowMissing(fileName);
}

std::vector<std::byte> AssetsBundleHelper::ReadAllBytes(const std::string& fileName)
{
    if (auto bytes = PackagedAssetsHelper::ReadAllBytes(fileName))
    {
        return std::move(*bytes);
    }
    if (const auto asset = Engine::Resources::LoadText(ResourceName(fileName)))
    {
        const auto bytes = asset->Bytes();
        return {bytes.begin(), bytes.end()};
    }
    ThrowMissing(fileName);
}

std::optional<Engine::Texture2D> AssetsBundleHelper::LoadTexture2D(const std::string& fileName, int width,
                                                                   int height)
{
    if (const auto bytes = PackagedAssetsHelper::ReadAllBytes(fileName))
    {
        Engine::Texture2D texture(width, height);
        if (!texture.LoadImage(*bytes))
        {
            return std::nullopt;
        }
        texture.SetName(ResourceName(fileName));
        return texture;
    }
    return Engine::Resources::LoadTexture(ResourceName(fileName));
}

std::map<std::string, std::shared_ptr<Engine::EngineObject>> AssetsBundleHelper::LoadBundle(
    const std::string& name)
{
    std::map<std::string, std::shared_ptr<Engine::EngineObject>> result;
    if (!Define::IsAsync)
    {
        // The editor's lookups answer nothing outside the editor, and the device build asks none.
        if (Define::IsEditor)
        {
            for (const auto& path : Define::GetAssetPathsFromAssetBundle(name))
            {
                (void)Define::LoadAssetAtPath(path);
            }
        }
        return result;
    }
    std::string path = (fs::path(PathHelper::AppHotfixResPath()) / name).string();
    std::error_code error;
    if (!fs::exists(path, error))
    {
        path = (fs::path(PathHelper::AppResPath()) / name).string();
    }
    const auto bundle = Engine::AssetBundle::LoadFromFile(path);
    if (bundle == nullptr)
    {
        Engine::Console::LogWarning("assets bundle not found: " + name);
        return result;
    }
    for (const auto& asset : bundle->LoadAllAssets())
    {
        if (!result.emplace(asset->Name(), asset).second)
        {
            throw ArgumentException("An item with the same key has already been added. Key: " +
                                    asset->Name());
        }
    }
    return result;
}

}  // namespace Vyr
