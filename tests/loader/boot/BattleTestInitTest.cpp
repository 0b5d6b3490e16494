/*
 * Drives the battle test component from its configuration file to the battle scene, using real
 * packages fetched over a local HTTP server. The first test gathers the packages in one folder,
 * serves them flat, writes a configuration that names the server and steps the engine until the
 * scene appears. The second runs in an empty folder and expects the component to stop at the
 * unreadable configuration. The component reads its file relative to the working directory, so
 * that must be changed before the first frame. Both tests end with a quit, one more frame and the
 * release of the SDK manager.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/Options.h"
#include "host/assets/AssetSystem.h"
#include "host/assets/PackageBuilder.h"
#include "host/engine/Application.h"
#include "host/engine/Console.h"
#include "host/engine/GameObject.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/WebRequest.h"
#include "host/ui/Toolkit.h"
#include "loader/assets/FileOffsetEncryption.h"
#include "loader/boot/BattleTestInit.h"
#include "loader/config/PackageLan.h"
#include "platform/sdk/SdkManager.h"
#include "runtime/entities/Root.h"
#include "runtime/entities/Scene.h"
#include "tests/support/GameReset.h"
#include "tests/support/SampleContent.h"
#include "tests/support/TempFolder.h"

namespace Vyr
{
namespace
{

namespace fs = std::filesystem;
using Testing::ReadTextFile;
using Testing::WriteTextFile;

/// Serves every file of one folder by its name, whatever folders the address names: the battle
/// test asks for its packages without the remote description's folders.
class FlatContentServer
{
public:
    // The handler is registered before the server listens, and the port is known after the bind,
    // before the thread starts. When the constructor returns, Url() can be used at once. The
    // handler and the thread both hold `this`, which is why the class can be neither copied nor
    // moved.
    explicit FlatContentServer(fs::path folder) : folder_(std::move(folder))
    {
        server_.Get(".*",
                    [this](const httplib::Request& request, httplib::Response& response)
                    {
                        // Keeps only the last part of the path: "/any/folder/x.version" is
                        // answered with the file "x.version" from the served folder, or with 404
                        // if there is none.
                        const fs::path file = folder_ / fs::path(request.path).filename();
                        if (!fs::is_regular_file(file))
                        {
                            response.status = 404;
                            return;
                        }
                        response.set_content(ReadTextFile(file), "application/octet-stream");
                    });
        // One request per connection, so idle client connections do not occupy the server's
        // workers.
        server_.set_keep_alive_max_count(1);
        // Takes a free port of the system's choice, so no fixed port has to be available.
        port_ = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the listener really runs; otherwise an early request, or a stop from the
        // destructor, could come before the listening has begun.
        while (!server_.is_running())
        {
            std::this_thread::yield();
        }
    }
    FlatContentServer(const FlatContentServer&) = delete;
    FlatContentServer& operator=(const FlatContentServer&) = delete;
    FlatContentServer(FlatContentServer&&) = delete;
    FlatContentServer& operator=(FlatContentServer&&) = delete;
    // The stop makes the listening call return, so the join can finish. Destroying a thread that
    // was not joined would end the process.
    ~FlatContentServer()
    {
        server_.stop();
        listener_.join();
    }

    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    fs::path folder_;
    httplib::Server server_;
    int port_ = -1;
    std::thread listener_;
};

/// Works in `folder` while it lives: the battle test reads its configuration relative to the
/// working directory.
class WorkingDirectory
{
public:
    // The old directory is saved in the initialiser, before the body changes it. The working
    // directory belongs to the whole process, so two of these must be nested, not interleaved.
    explicit WorkingDirectory(const fs::path& folder) : previous_(fs::current_path())
    {
        fs::current_path(folder);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    WorkingDirectory(WorkingDirectory&&) = delete;
    WorkingDirectory& operator=(WorkingDirectory&&) = delete;
    ~WorkingDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// Builds version "1" without tags and with the offset prefix, so the component has to load these
// bundles through the matching decryption.
void BuildPackage(const std::string& name, const fs::path& source, const fs::path& out)
{
    Client::FileOffsetEncryption encryption;
    Assets::PackageBuilder::Build({name, "1", source.string(), {}, out.string(), &encryption, nullptr});
}

TEST(BattleTestInitTest, LoadsTheCodeFromThePackagesAndCallsTheBattleEntryOfTheHotfix)
{
    // Declared first and so destroyed last, after the engine, the server and the folders of this
    // test.
    Testing::GameReset reset;
    const Testing::TempFolder folder;
    const fs::path served = folder.Path() / "served";
    fs::create_directories(served);
    // The prepared base package and the three built below share one folder, since the server looks
    // files up by name alone.
    for (const auto& file : fs::directory_iterator(VYR_SAMPLE_BASE_PACKAGE))
    {
        fs::copy_file(file.path(), served / file.path().filename());
    }
    for (const char* name : {"UIPackage", "DefaultPackage", "ConfigPackage_cn"})
    {
        WriteTextFile(folder.Path() / "sources" / name / "About.txt", std::string("the package ") + name);
        BuildPackage(name, folder.Path() / "sources" / name, served);
    }
    const FlatContentServer server(served);
    // The path under "work" is the one the component opens relative to its working directory; the
    // log check further down expects the same path. The address list is written at run time
    // because the port is known only now.
    WriteTextFile(folder.Path() / "work/PlatformRes/StreamingAssets/Windows/PackageInfo.txt",
                  R"({"CDNUrls": [")" + server.Url() +
                      R"("], "LogLevel": 2, "ShenHeType": 3, "ShenHeTime": 4102444800000, )" +
                      R"("CodeSignKey": ")" + ReadTextFile(VYR_SAMPLE_PUBLIC_KEY) + R"("})");
    // Declared after the temporary folder, so the old directory is restored before the folder is
    // destroyed.
    const WorkingDirectory work(folder.Path() / "work");

    auto settings = Engine::ApplicationSettings::UnderRoot((folder.Path() / "app").string());
    fs::create_directories(settings.StreamingAssetsPath);
    fs::copy_file(fs::path(VYR_PLAYER_CONTENT) / "packaged/LanguagePackageConfigCategory.json",
                  fs::path(settings.StreamingAssetsPath) / "LanguagePackageConfigCategory.json");
    Engine::Application application(settings);
    Assets::AssetSystem::Destroy();
    Engine::ManualClockDriver driver;
    Engine::ConsoleCapture console;
    Ui::Toolkit toolkit{Testing::SampleResourcesFolder()};
    auto& entry = driver.Engine().CreateGameObject("BattleTest").AddComponent<BattleTestInit>();
    // Set before the first frame runs. The checks at the end expect this level in Options.
    entry.LogLevel = LogLevel::Warning;

    const auto logged = [&console](std::string_view text)
    {
        // Takes the entries anew at each call, so the same lambda can be used at any point of the
        // run.
        const auto entries = console.Entries();
        return std::ranges::any_of(
            entries, [&](const Engine::ConsoleEntry& e) { return e.Text.find(text) != std::string::npos; });
    };
    // The hotfix's "Vyr.BattleTestEntry.Start" makes the battle scene below the root's top scene.
    const auto entered = []
    {
        // A missing root or top scene only means that start-up has not come that far, so the loop
        // goes on. Children can be entities of other kinds, hence the cast before the name is
        // compared.
        const Root* root = Root::Instance();
        if (root == nullptr || root->Scene() == nullptr)
        {
            return false;
        }
        return std::ranges::any_of(root->Scene()->Children(),
                                   [](const auto& child)
                                   {
                                       const auto* scene = dynamic_cast<const Scene*>(child.second);
                                       return scene != nullptr && scene->Name() == "Battle";
                                   });
    };
    // Gives up after 600 frames, which is 600 x 20 ms = 12 seconds of engine time, and stops as
    // soon as the scene exists. The short network wait comes before the step, so that answers
    // which have arrived can be handled in that frame.
    for (int frame = 0; frame < 600 && !entered(); ++frame)
    {
        Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(5));
        driver.StepFrames(1, std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(entered());
    EXPECT_FALSE(logged("the sample game has no root"));
    EXPECT_TRUE(logged("url:PlatformRes/StreamingAssets/Windows/PackageInfo.txt,data:"));
    // No review gate and no version check: the packages and the code come straight.
    EXPECT_FALSE(logged("CheckVersion"));
    EXPECT_EQ(Options::Instance()->LogLevel, static_cast<std::int32_t>(LogLevel::Warning));
    EXPECT_EQ(Options::Instance()->Platform, 0);
    EXPECT_TRUE(Options::Instance()->IsLoadDllPbd);
    // Fatal because the next line dereferences the instance.
    ASSERT_NE(Client::PackageLan::Instance(), nullptr);
    EXPECT_NE(Client::PackageLan::Instance()->configCategory, nullptr);
    EXPECT_NE(toolkit.FindPackage("Start"), nullptr);
    EXPECT_NE(Assets::AssetSystem::TryGetPackage("ConfigPackage_cn"), nullptr);
    // The level from the component filters info lines from then on.
    EXPECT_FALSE(logged("load hotdll_model.dll"));

    // Quit is only a request; the extra frame lets the engine act on it before the state that
    // outlives the test is released.
    driver.Engine().Quit();
    driver.StepFrames(1, std::chrono::milliseconds(20));
    Client::SdkManager::DestroyInstance();
    Assets::AssetSystem::Destroy();
}

// The working directory is an empty folder, so the relative configuration path leads nowhere.
// Three frames must be enough for the error to be logged.
TEST(BattleTestInitTest, WithoutItsConfigurationNothingStarts)
{
    Testing::GameReset reset;
    const Testing::TempFolder folder;
    const WorkingDirectory work(folder.Path());
    Engine::Application application(Engine::ApplicationSettings::UnderRoot((folder.Path() / "app").string()));
    Engine::ManualClockDriver driver;
    Engine::ConsoleCapture console;
    Ui::Toolkit toolkit{Testing::SampleResourcesFolder()};
    driver.Engine().CreateGameObject("BattleTest").AddComponent<BattleTestInit>();
    driver.StepFrames(3, std::chrono::milliseconds(20));

    const auto entries = console.Entries();
    EXPECT_TRUE(std::ranges::any_of(
        entries, [](const Engine::ConsoleEntry& e)
        { return e.Text.find("cannot read the package configuration") != std::string::npos; }));
    // Compares the whole text of an entry here, not a part, so other messages that contain the
    // word do not count.
    EXPECT_FALSE(
        std::ranges::any_of(entries, [](const Engine::ConsoleEntry& e) { return e.Text == "Setting"; }));
    // No package exists at all, which shows that the component stopped before it reached the asset
    // system.
    EXPECT_EQ(Assets::AssetSystem::TryGetPackage("BasePackage"), nullptr);
    driver.Engine().Quit();
    driver.StepFrames(1, std::chrono::milliseconds(20));
    Client::SdkManager::DestroyInstance();
}

}  // namespace
}  // namespace Vyr
