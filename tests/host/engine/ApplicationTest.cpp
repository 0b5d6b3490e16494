/*
 * Exercises the static application and scene interfaces through a TestApplication, which each test
 * creates first and keeps alive while it uses them. Settings changed in its constructor callback
 * decide the platform and the list of scenes. Scene loading also needs a ManualClockDriver, whose
 * engine holds the objects and whose frames are stepped by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/Application.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/SceneManager.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Engine
{
namespace
{

using Testing::TestApplication;

TEST(ApplicationTest, FoldersLieUnderTheRootAndFactsComeFromTheSettings)
{
    // Looks unused further down but stands behind the static calls, so it has to live to the end
    // of the test.
    const TestApplication application;
    const std::string root = application.Folder().Path().string();
    EXPECT_EQ(Application::StreamingAssetsPath(), root + "/StreamingAssets");
    EXPECT_EQ(Application::PersistentDataPath(), root + "/PersistentData");
    EXPECT_EQ(Application::DataPath(), root + "/Data");
    EXPECT_EQ(Application::TemporaryCachePath(), root + "/TemporaryCache");
    EXPECT_EQ(Application::ProductName(), "Vyr");
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::IsMobilePlatform());
    EXPECT_EQ(EnumHelper::ToString(Application::Language()), "English");
}

TEST(ApplicationTest, OnlyPhonePlatformsAreMobile)
{
    for (const auto& [platform, mobile] :
         {std::pair{RuntimePlatform::Android, true}, std::pair{RuntimePlatform::IPhonePlayer, true},
          std::pair{RuntimePlatform::LinuxPlayer, false}, std::pair{RuntimePlatform::WindowsPlayer, false}})
    {
        EXPECT_EQ(IsMobile(platform), mobile) << EnumHelper::ToString(platform);
    }
    // The callback changes the platform setting, and the static query must follow it; the first
    // test saw false for Linux.
    const TestApplication android([](ApplicationSettings& settings)
                                  { settings.Platform = RuntimePlatform::Android; });
    EXPECT_TRUE(Application::IsMobilePlatform());
}

TEST(ApplicationTest, OpenedUrlsAreRecordedAndAnnounced)
{
    TestApplication application;
    std::vector<std::string> heard;
    // The handler holds a reference to the local list, which is declared after the application but
    // is not touched by an event once the test ends.
    application.Get().UrlOpened().Add([&](const std::string& url) { heard.push_back(url); });
    Application::OpenURL("https://store.example/app?v=1");
    Application::OpenURL("https://store.example/other");
    EXPECT_EQ(application.Get().OpenedUrls(),
              (std::vector<std::string>{"https://store.example/app?v=1", "https://store.example/other"}));
    EXPECT_EQ(heard, application.Get().OpenedUrls());
}

// Has no behaviour; it gives the scene's builder a component type to add.
class Marker : public ScriptComponent
{
};

TEST(ApplicationTest, LoadingASceneOfTheBuildReplacesTheSceneObjects)
{
    TestApplication application(
        [](ApplicationSettings& settings)
        {
            // A scene's index is its place in this list: Init is 0 and Battle is 1. Init has no
            // builder function, while Battle's creates its root object in the engine it is given.
            settings.Scenes = {{"Init", nullptr},
                               {"Battle", [](HeadlessEngine& engine)
                                { engine.CreateGameObject("BattleRoot").AddComponent<Marker>(); }}};
        });
    ManualClockDriver driver;
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Init");

    GameObject& kept = driver.Engine().CreateGameObject("Entry");
    // Marks one object to survive the scene change; StartWindow below is left unmarked and must
    // disappear.
    driver.Engine().DontDestroyOnLoad(kept);
    driver.Engine().CreateGameObject("StartWindow");
    std::vector<int> loaded;
    application.Get().SceneLoaded().Add([&](int index) { loaded.push_back(index); });

    SceneManager::LoadScene(SceneManager::ActiveSceneBuildIndex() + 1);
    // The result is looked at after one full frame.
    driver.StepFrame();
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Battle");
    // The event fires once, with the new scene's index.
    EXPECT_EQ(loaded, std::vector<int>{1});
    std::vector<std::string> names;
    for (const GameObject* object : driver.Engine().GameObjects())
    {
        names.push_back(object->Name());
    }
    // The surviving object comes first, followed by the one the new scene created.
    EXPECT_EQ(names, (std::vector<std::string>{"Entry", "BattleRoot"}));

    // With two scenes only 0 and 1 are valid. Both sides of the range throw, and the active scene
    // must stay as it was.
    EXPECT_THROW(SceneManager::LoadScene(2), ArgumentOutOfRangeException);
    EXPECT_THROW(SceneManager::LoadScene(-1), ArgumentOutOfRangeException);
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
}

TEST(ApplicationTest, ABuildWithoutScenesHasNoActiveScene)
{
    const TestApplication application;
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 0);
    // With no scenes there is no valid index, so -1 and an empty name stand for "none", and even
    // index 0 is out of range.
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), -1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    EXPECT_THROW(SceneManager::LoadScene(0), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Vyr::Engine
