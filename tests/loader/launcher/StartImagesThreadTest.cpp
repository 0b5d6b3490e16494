#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/serialization/JsonHelper.h"
#include "loader/config/StartResVer.h"
#include "loader/launcher/StartImageFiles.h"
#include "loader/launcher/StartWindow.h"
#include "tests/loader/launcher/LauncherWorld.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/PngImage.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Testing::PathScript;
using Testing::TaskOutcome;

/// How the content servers serve one image.
enum class Served
{
    Image,
    Missing,
    NoImage,
};

/// The refresh of the logo and background images against the content servers: the versions at
/// "logover.json" (relative, so the servers' list serves it), the images at "img/logo.png" and
/// "img/bg.png".
class StartImagesThreadTest : public ::testing::Test
{
protected:
    StartImagesThreadTest()
    {
        auto info = std::make_shared<RemoteVersionInfo>();
        info->LogoVerUrl = "logover.json";
        world.remote.Info = info;
    }

    void Publish(std::int64_t logo, std::int64_t bg)
    {
        LogoResVer published;
        published.StartLogoUrl = "img/logo.png";
        published.StartBgUrl = "img/bg.png";
        published.StartLogo = logo;
        published.StartBg = bg;
        world.server.Serve("/logover.json", {.Body = JsonHelper::ToJson(published)});
    }
    void ServeImage(const std::string& path, Served served, const std::string& image)
    {
        switch (served)
        {
            case Served::Image:
                world.server.Serve(path, {.Body = image});
                break;
            case Served::Missing:
                world.server.Serve(path, {.Body = "", .Status = 404});
                break;
            case Served::NoImage:
                world.server.Serve(path, {.Body = "<html>maintenance</html>"});
                break;
        }
    }
    static void Store(std::int64_t logo, std::int64_t bg)
    {
        StartResVer stored;
        stored.StartLogo = logo;
        stored.StartBg = bg;
        StartImageFiles::WriteVersions(stored);
    }
    static void PlaceImage(std::string_view file, const std::string& bytes)
    {
        fs::create_directories(StartImageFiles::Folder());
        Testing::WriteTextFile(StartImageFiles::PathOf(file), bytes);
    }
    [[nodiscard]] static std::optional<std::string> Stored(std::string_view file)
    {
        const std::string path = StartImageFiles::PathOf(file);
        if (!fs::exists(path))
        {
            return std::nullopt;
        }
        return Testing::ReadTextFile(path);
    }
    std::shared_ptr<TaskOutcome<void>> Refresh()
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Testing::Detail::Observe(window->UpdateLogoRes2(), outcome);
        EXPECT_TRUE(world.RunUntil([&] { return outcome->Done; }));
        EXPECT_EQ(outcome->Fault, nullptr) << outcome->FaultMessage();
        return outcome;
    }

    const std::string newLogo = Testing::SolidPng(3, 3, {200, 0, 0, 255});
    const std::string newBg = Testing::SolidPng(5, 2, {0, 0, 200, 255});
    const std::string oldImage = Testing::SolidPng(2, 2, {1, 1, 1, 255});
    Testing::LauncherWorld world;
    std::shared_ptr<StartWindow> window = StartWindow::Instance();
};

struct RefreshCase
{
    const char* Name;
    std::optional<std::pair<std::int64_t, std::int64_t>> Local;  // (logo, bg); none: no version file
    std::int64_t RemoteLogo;
    std::int64_t RemoteBg;
    Served Logo;
    Served Bg;
    bool LogoFetched;
    bool BgFetched;
    std::int64_t ExpectedLogo;
    std::int64_t ExpectedBg;
};

class ImageRefreshThreadTest : public StartImagesThreadTest, public ::testing::WithParamInterface<RefreshCase>
{
};

TEST_P(ImageRefreshThreadTest, NewerImagesAreFetchedCheckedAndRecordedOneAtATime)
{
    const RefreshCase& item = GetParam();
    if (item.Local.has_value())
    {
        Store(item.Local->first, item.Local->second);
        PlaceImage(StartImageFiles::LogoFile, oldImage);
        PlaceImage(StartImageFiles::BackgroundFile, oldImage);
    }
    Publish(item.RemoteLogo, item.RemoteBg);
    ServeImage("/img/logo.png", item.Logo, newLogo);
    ServeImage("/img/bg.png", item.Bg, newBg);

    (void)Refresh();
    EXPECT_EQ(!world.server.RequestsFor("/img/logo.png").empty(), item.LogoFetched);
    EXPECT_EQ(!world.server.RequestsFor("/img/bg.png").empty(), item.BgFetched);
    const StartResVer stored = StartImageFiles::ReadVersions();
    EXPECT_EQ(stored.StartLogo, item.ExpectedLogo);
    EXPECT_EQ(stored.StartBg, item.ExpectedBg);

    const bool logoTaken = item.LogoFetched && item.Logo == Served::Image;
    const bool bgTaken = item.BgFetched && item.Bg == Served::Image;
    const std::optional<std::string> before =
        item.Local.has_value() ? std::optional<std::string>(oldImage) : std::nullopt;
    EXPECT_EQ(Stored(StartImageFiles::LogoFile), logoTaken ? std::optional<std::string>(newLogo) : before);
    EXPECT_EQ(Stored(StartImageFiles::BackgroundFile), bgTaken ? std::optional<std::string>(newBg) : before);
    EXPECT_EQ(world.Ui().Count("Start_Window"), 0) << "nothing on screen changes";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageRefreshThreadTest,
    ::testing::Values(
        RefreshCase{"FirstStart", std::nullopt, 1, 1, Served::Image, Served::Image, true, true, 1, 1},
        RefreshCase{"LogoVersionZero", std::nullopt, 0, 1, Served::Image, Served::Image, false, true, 0, 1},
        RefreshCase{"LogoVersionNegative", std::pair<std::int64_t, std::int64_t>{-5, 0}, -1, 0, Served::Image,
                    Served::Image, false, false, -5, 0},
        RefreshCase{"BackgroundUnchanged", std::pair<std::int64_t, std::int64_t>{1, 2}, 2, 2, Served::Image,
                    Served::Image, true, false, 2, 2},
        RefreshCase{"BothOlderRemotely", std::pair<std::int64_t, std::int64_t>{5, 5}, 4, 3, Served::Image,
                    Served::Image, false, false, 5, 5},
        RefreshCase{"LogoFailsBackgroundArrives", std::pair<std::int64_t, std::int64_t>{1, 1}, 2, 2,
                    Served::Missing, Served::Image, true, true, 1, 2},
        RefreshCase{"LogoIsNoImage", std::pair<std::int64_t, std::int64_t>{1, 1}, 2, 2, Served::NoImage,
                    Served::Image, true, true, 1, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartImagesThreadTest, WithoutAVersionAddressNothingIsFetched)
{
    world.remote.Info->LogoVerUrl = "";
    (void)Refresh();
    world.remote.Info.reset();
    (void)Refresh();
    EXPECT_TRUE(world.server.Requests().empty());
}

TEST_F(StartImagesThreadTest, AVersionTextThatDoesNotParseIsLoggedAndEndsTheRefresh)
{
    world.server.Serve("/logover.json", {.Body = "{not json"});
    (void)Refresh();
    EXPECT_TRUE(world.Logged("更新logo data:{not json"));
    EXPECT_FALSE(world.ConsoleLines(Engine::ConsoleEntryKind::Error).empty());
    EXPECT_FALSE(fs::exists(StartImageFiles::PathOf(StartImageFiles::VersionFile)));
}

TEST_F(StartImagesThreadTest, AVersionAddressNoServerHasIsLoggedAndEndsTheRefresh)
{
    (void)Refresh();
    EXPECT_FALSE(world.ConsoleLines(Engine::ConsoleEntryKind::Error).empty());
    EXPECT_TRUE(world.server.RequestsFor("/img/logo.png").empty());
}

TEST_F(StartImagesThreadTest, ACutDownloadKeepsTheOldImageAndTheNextStartFinishesIt)
{
    Store(1, 1);
    PlaceImage(StartImageFiles::LogoFile, oldImage);
    Publish(2, 1);
    world.server.Serve("/img/logo.png", {.Body = newLogo, .CutAfter = newLogo.size() / 2});
    (void)Refresh();
    EXPECT_EQ(Stored(StartImageFiles::LogoFile), oldImage) << "the old image is never appended to";
    EXPECT_EQ(StartImageFiles::ReadVersions().StartLogo, 1);

    world.server.Serve("/img/logo.png", {.Body = newLogo});
    (void)Refresh();
    EXPECT_EQ(Stored(StartImageFiles::LogoFile), newLogo);
    EXPECT_EQ(StartImageFiles::ReadVersions().StartLogo, 2);
    const auto requests = world.server.RequestsFor("/img/logo.png");
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.back().HasHeader("Range")) << "the second start resumes the partial file";
}

TEST_F(StartImagesThreadTest, TheNextShowTakesTheRefreshedBackground)
{
    Publish(0, 1);
    ServeImage("/img/bg.png", Served::Image, newBg);
    (void)Refresh();
    window->Show();
    const auto shown = world.Ui().Image("Start_Window", "bg");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 5);
}

}  // namespace
}  // namespace Vyr::Client
