#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "loader/archives/ResourceRoots.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/launcher/StartWindow.h"
#include "loader/launcher/UnpackProgress.h"
#include "runtime/threading/ThreadPool.h"
#include "tests/loader/archives/ArchiveRoad.h"
#include "tests/loader/launcher/LauncherWorld.h"
#include "tests/support/ContentServerTasks.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Testing::BuildArchive;
using Testing::ListedAs;
using Testing::ListJson;
using Testing::TaskOutcome;

constexpr const char* kWindow = "Start_Window";

/// The start window's archive operations over the resource-archive road: an application at
/// local resource version 10, a description that asks for 12 from "zip/res", and an update
/// archive "up.zip" (10 to 12) on the content servers.
class StartWindowArchivesThreadTest : public ::testing::Test
{
public:
    StartWindowArchivesThreadTest()
    {
        world.remote.Info = std::make_shared<RemoteVersionInfo>(JsonHelper::FromJson<RemoteVersionInfo>(
            R"({"ZipResUrl":"zip/res","ZipResMinVer":12,"ZipResMaxVer":12})"));
        PackageVerHelper::SetLocalResVer(10);
        world.server.Serve("/zip/res12/zipinfolist.txt",
                           {.Body = ListJson({ListedAs("up.zip", 10, 12, archive)})});
        world.server.Serve("/zip/res12/up.zip", {.Body = archive.Bytes});
        window->Show();
    }
    ~StartWindowArchivesThreadTest() override { ThreadPool::WaitIdle(); }
    StartWindowArchivesThreadTest(const StartWindowArchivesThreadTest&) = delete;
    StartWindowArchivesThreadTest& operator=(const StartWindowArchivesThreadTest&) = delete;
    StartWindowArchivesThreadTest(StartWindowArchivesThreadTest&&) = delete;
    StartWindowArchivesThreadTest& operator=(StartWindowArchivesThreadTest&&) = delete;

protected:
    template <typename Outcome>
    void Finish(const std::shared_ptr<Outcome>& outcome)
    {
        EXPECT_TRUE(world.RunUntil(
            [&]
            {
                ThreadPool::WaitIdle();
                return outcome->Done;
            },
            3000));
        EXPECT_EQ(outcome->Fault, nullptr) << outcome->FaultMessage();
    }
    std::optional<ZipFileInfo> Update()
    {
        auto outcome = std::make_shared<TaskOutcome<std::optional<ZipFileInfo>>>();
        Testing::Detail::Observe(window->UpdateZipRes(), outcome);
        Finish(outcome);
        return outcome->Value.value_or(std::nullopt);
    }
    void Unpack(std::optional<ZipFileInfo> zip)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Testing::Detail::Observe(window->UnPackRes(std::move(zip)), outcome);
        Finish(outcome);
    }
    [[nodiscard]] std::string Text() const { return world.Ui().Text(kWindow, "text"); }
    [[nodiscard]] static std::string Unpacked()
    {
        return ResourceRoots::BuildinRoot() + "/BasePackage/new.txt";
    }

    Testing::BuiltArchive archive = BuildArchive({{"BasePackage/new.txt", "version 12"}});
    Testing::LauncherWorld world;
    InitResComponent& initRes = Game::AddSingleton<InitResComponent>();
    UpdateResComponent& updateRes = Game::AddSingleton<UpdateResComponent>();
    UnPackComponent& unpack = Game::AddSingleton<UnPackComponent>();
    std::shared_ptr<StartWindow> window = StartWindow::Instance();
};

TEST_F(StartWindowArchivesThreadTest, TheUpdateArchiveIsDownloadedShownAndUnpacked)
{
    const std::optional<ZipFileInfo> zip = Update();
    ASSERT_TRUE(zip.has_value());
    EXPECT_EQ(zip->Name, "up.zip");
    EXPECT_EQ(window->Step, StartStep::UpdateZipRes);
    EXPECT_TRUE(world.Ui().IsShown(kWindow, "pro")) << "an update was needed";
    EXPECT_TRUE(Text().starts_with("  [DownloadZipIng] 0.1/0.1MB(")) << Text();

    Unpack(zip);
    EXPECT_EQ(window->Step, StartStep::UnpackZip);
    EXPECT_TRUE(Text().starts_with("  [UnPuckIng] 0.1/0.1MB")) << Text();
    EXPECT_EQ(Testing::ReadTextFile(Unpacked()), "version 12");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 12);
}

TEST_F(StartWindowArchivesThreadTest, AnUpdateThatIsNotNeededHandsBackNoArchive)
{
    PackageVerHelper::SetLocalResVer(12);
    EXPECT_EQ(Update(), std::nullopt);
    EXPECT_EQ(window->Step, StartStep::UpdateZipRes);
    EXPECT_EQ(Text(), "[ZipResVerInit]");
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "pro"));
    EXPECT_TRUE(world.server.Requests().empty());
}

TEST_F(StartWindowArchivesThreadTest, ReviewModeSkipsTheUpdateAndTheUnpackingUntouched)
{
    world.package.IsSheHe = true;
    window->Step = StartStep::Load;
    EXPECT_EQ(Update(), std::nullopt);
    ZipFileInfo zip;
    zip.Name = "up.zip";
    Unpack(zip);
    EXPECT_EQ(window->Step, StartStep::Load) << "the step is not touched";
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(world.server.Requests().empty());
}

TEST_F(StartWindowArchivesThreadTest, NothingIsUnpackedWithoutUpdatesOrWithoutAnArchive)
{
    Unpack(std::nullopt);
    EXPECT_EQ(window->Step, StartStep::UnpackZip);
    const std::optional<ZipFileInfo> zip = Update();
    ASSERT_TRUE(zip.has_value());
    world.package.Info->IsUpdate = false;
    Unpack(zip);
    EXPECT_FALSE(fs::exists(Unpacked()));
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 10);
}

TEST_F(StartWindowArchivesThreadTest, UnscramblingFillsTheFirstTenthOfTheBarAndUnzippingTheRest)
{
    constexpr std::int64_t total = 1000;
    window->Step = StartStep::UnpackZip;
    window->OnDownloadProgress(total, UnpackProgress::Unscrambled(total / 2));
    EXPECT_NEAR(world.Ui().Bar(kWindow, "pro"), 5, 1e-4);
    window->OnDownloadProgress(total, UnpackProgress::Unzipped(total, total / 2));
    EXPECT_NEAR(world.Ui().Bar(kWindow, "pro"), 55, 1e-4);
    EXPECT_EQ(UnpackProgress::Unzipped(total, total), total);
    EXPECT_EQ(UnpackProgress::Unzipped(7, 3), 0 + 2) << "each product is cut toward zero";
}

TEST_F(StartWindowArchivesThreadTest, InitZipResUnpacksThePackagedArchiveWithItsMarkAndHidesTheBar)
{
    world.package.Info->ResVer = 10;
    world.package.Info->ZipResVer = 20;
    const std::string packaged = world.app.Get().Settings().StreamingAssetsPath;
    Testing::WriteTextFile(packaged + "/zipinfolist.txt", ListJson({ListedAs("pack.zip", 0, 20, archive)}));
    Testing::WriteTextFile(packaged + "/pack.zip", archive.Bytes);
    auto outcome = std::make_shared<TaskOutcome<void>>();
    Testing::Detail::Observe(window->InitZipRes(), outcome);
    EXPECT_TRUE(world.Ui().IsShown(kWindow, "pro"));
    Finish(outcome);
    EXPECT_EQ(window->Step, StartStep::InitZipRes);
    EXPECT_EQ(Text(), "  [ZipResVerInit]");
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "pro"));
    EXPECT_EQ(Testing::ReadTextFile(Unpacked()), "version 12");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 20);
    const auto marks = world.Marks();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].Step, 60);
    EXPECT_EQ(marks[0].Step2, 2);
}

}  // namespace
}  // namespace Vyr::Client
