/*
 * Publishes one live application through an atomic pointer, which the constructor claims and the
 * destructor clears. Static calls reach the instance through that pointer, so they depend on an
 * application having been constructed first. Scene loads and opened URLs change the instance's own
 * state first and raise their event last, so listeners find the new state in place.
 */
#include "host/engine/Application.h"

#include <atomic>
#include <utility>

#include "core/errors/Exception.h"
#include "host/engine/HeadlessEngine.h"

namespace Vyr::Engine
{

namespace
{

std::atomic<Application*> running{nullptr};

// Claimed before the preferences are read, so that a refused second application changes nothing.
ApplicationSettings Claim(Application& application, ApplicationSettings settings)
{
    Application* expected = nullptr;
    // The exchange succeeds only while the pointer is null, so of two applications constructed at
    // once exactly one gets past this point.
    if (!running.compare_exchange_strong(expected, &application, std::memory_order_acq_rel))
    {
        throw InvalidOperationException("an application is already running");
    }
    return settings;
}

}  // namespace

ApplicationSettings ApplicationSettings::UnderRoot(const std::string& root)
{
    ApplicationSettings settings;
    settings.StreamingAssetsPath = root + "/StreamingAssets";
    settings.PersistentDataPath = root + "/PersistentData";
    settings.DataPath = root + "/Data";
    settings.TemporaryCachePath = root + "/TemporaryCache";
    settings.ResourcesPath = root + "/Resources";
    settings.PreferencesFile = root + "/Preferences/PlayerPrefs.bin";
    return settings;
}

// `settings_` is declared before `preferences_`, so the claim runs first and the preferences path
// is read from settings already stored. An empty build list gives scene index -1.
Application::Application(ApplicationSettings settings)
try : settings_(Claim(*this, std::move(settings))), preferences_(settings_.PreferencesFile),
    activeScene_(settings_.Scenes.empty() ? -1 : 0)
{
}
catch (...)
{
    // Clears the pointer only if this object holds it: a refused second application also lands
    // here and must leave the running one registered.
    Application* self = this;
    running.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    throw;
}

Application::~Application()
{
    running.store(nullptr, std::memory_order_release);
}

Application& Application::Current()
{
    Application* application = TryCurrent();
    if (application == nullptr)
    {
        throw InvalidOperationException("no application is running");
    }
    return *application;
}

Application* Application::TryCurrent() noexcept
{
    return running.load(std::memory_order_acquire);
}

void Application::OpenURL(std::string url)
{
    Application& application = Current();
    {
        // The lock covers only the list, so a `UrlOpened` listener may call `OpenedUrls` without
        // deadlocking.
        const std::lock_guard lock(application.urlsMutex_);
        application.openedUrls_.push_back(url);
    }
    application.urlOpened_.Raise(std::move(url));
}

std::vector<std::string> Application::OpenedUrls() const
{
    const std::lock_guard lock(urlsMutex_);
    return openedUrls_;
}

void Application::LoadScene(int buildIndex)
{
    // Checked before anything is unloaded, so a bad index leaves the current scene as it was. With
    // 3 scenes, 0 to 2 pass while -1 and 3 throw.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= settings_.Scenes.size())
    {
        throw ArgumentOutOfRangeException("Scene with build index " + std::to_string(buildIndex) +
                                          " cannot be loaded: the build list has " +
                                          std::to_string(settings_.Scenes.size()) + " scenes");
    }
    HeadlessEngine* engine = HeadlessEngine::Current();
    if (engine != nullptr)
    {
        engine->UnloadScene();
    }
    // Set before `Populate` runs, so code creating the scene's objects already sees the new index.
    // Without an engine, only the index changes and the event is raised.
    activeScene_ = buildIndex;
    const BuildScene& scene = settings_.Scenes[static_cast<std::size_t>(buildIndex)];
    if (engine != nullptr && scene.Populate)
    {
        scene.Populate(*engine);
    }
    sceneLoaded_.Raise(buildIndex);
}

}  // namespace Vyr::Engine
