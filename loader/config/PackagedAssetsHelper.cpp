/*
 * Answers whether a packaged file exists and reads its bytes, through Java on Android and through
 * the file system elsewhere. Both public methods refuse paths that leave the package before they
 * touch either road. Java calls go through CallActivity, which keeps the bridge and activity under
 * activityMutex. The cache of existence answers has its own mutex, which is not held while a file
 * is being looked up.
 */
#include "loader/config/PackagedAssetsHelper.h"

#include <filesystem>
#include <memory>

#include "core/errors/Exception.h"
#include "host/engine/Application.h"
#include "host/engine/FileBytes.h"
#include "host/java/EnginePlayer.h"
#include "host/java/JavaBridge.h"
#include "platform/sdk/SdkManager.h"

namespace fs = std::filesystem;

std::mutex PackagedAssetsHelper::cacheMutex;
std::map<std::string, bool, std::less<>> PackagedAssetsHelper::existsCache;

namespace
{

using Vyr::Java::IJavaBridge;
using Vyr::Java::JavaRef;

// The player class and its current activity, made on first use and kept. They are made again
// when another bridge has been installed since, and the bridge is held with them, so a kept
// reference never outlives the bridge it came from.
struct ActivityHandles
{
    // Declared first so that it is destroyed last, after the two references that came from it.
    std::shared_ptr<IJavaBridge> bridge;
    JavaRef playerClass;
    JavaRef activity;
};

std::mutex activityMutex;
ActivityHandles handles;

// The lock is held while `call` runs, so calls to the activity happen one at a time, and `call`
// must not enter CallActivity again: the mutex is not recursive.
template <typename Call>
auto CallActivity(Call call)
{
    const std::lock_guard lock(activityMutex);
    std::shared_ptr<IJavaBridge> bridge = Vyr::Java::JavaBridge::Current();
    if (handles.bridge != bridge)
    {
        // Both references are released before the bridge is replaced, since that assignment may
        // drop the last owner of the old bridge.
        handles.activity.Reset();
        handles.playerClass.Reset();
        handles.bridge = bridge;
        handles.playerClass = bridge->FindClass(Vyr::Java::EnginePlayer::ClassName);
        handles.activity =
            bridge->GetStaticObject(handles.playerClass, Vyr::Java::EnginePlayer::CurrentActivityField,
                                    Vyr::Java::EnginePlayer::ActivityClass);
    }
    if (handles.activity.IsNull())
    {
        // Asked again next time: the activity may not be up yet.
        handles.bridge.reset();
        throw Vyr::NullReferenceException("there is no current activity to read the packaged files from");
    }
    return call(*bridge, handles.activity);
}

// The file of the streaming-assets folder at `filePath`.
std::string PackagedFile(const std::string& filePath)
{
    // Joining an absolute path would discard the folder in front of it, so callers check
    // StaysBelowFolder first.
    return (fs::path(Vyr::Engine::Application::StreamingAssetsPath()) / filePath).string();
}

bool CheckAssetExist(const std::string& filePath)
{
    if (Vyr::Client::SdkManager::IsAndroid())
    {
        return CallActivity([&](IJavaBridge& java, const JavaRef& activity)
                            { return java.Call<bool>(activity, "CheckAssetExist", {filePath}); });
    }
    std::error_code error;
    // The overload with an error code reports a failed look-up as false instead of throwing. A
    // directory gives false as well.
    return fs::is_regular_file(PackagedFile(filePath), error);
}

}  // namespace

bool PackagedAssetsHelper::FileExists(const std::string& filePath)
{
    {
        const std::lock_guard lock(cacheMutex);
        if (const auto found = existsCache.find(filePath); found != existsCache.end())
        {
            return found->second;
        }
    }
    // A refused path is cached as false too. When the check throws, nothing is stored and the next
    // call asks again.
    const bool exists = Vyr::Engine::StaysBelowFolder(filePath) && CheckAssetExist(filePath);
    const std::lock_guard lock(cacheMutex);
    // If another thread stored an answer in the meantime, emplace keeps that one and it is
    // returned here, so callers agree on a single answer.
    return existsCache.emplace(filePath, exists).first->second;
}

std::optional<std::vector<std::byte>> PackagedAssetsHelper::ReadAllBytes(const std::string& filePath)
{
    if (!Vyr::Engine::StaysBelowFolder(filePath))
    {
        return std::nullopt;
    }
    if (!Vyr::Client::SdkManager::IsAndroid())
    {
        return Vyr::Engine::ReadFileIfExists(PackagedFile(filePath));
    }
    auto bytes = CallActivity(
        [&](IJavaBridge& java, const JavaRef& activity) {
            return java.Call<std::optional<std::vector<std::uint8_t>>>(activity, "ReadAllBytes", {filePath});
        });
    if (!bytes)
    {
        return std::nullopt;
    }
    // The bytes are copied into the result type. An empty file gives an empty vector, which stays
    // distinct from the nullopt of a file that is not packaged.
    const auto* first = reinterpret_cast<const std::byte*>(bytes->data());
    return std::vector<std::byte>(first, first + bytes->size());
}
