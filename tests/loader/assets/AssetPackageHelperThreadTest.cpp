/*
 * Runs the package helper end to end against a local content server with two mirrors. The fixture
 * builds one offset-prefixed package into a temporary folder, serves its files and points the
 * remote description at the mirrors; a test then bends one part of that set-up before it starts
 * the helper. Start turns a task into a shared outcome record, and Finish or StepUntil step frames
 * until that record is done, answering confirm boxes on the way. Results are read from the
 * outcome, the log, the recorded boxes and the requests per path. The asset system is reached
 * through static calls, so the fixture destroys it before and after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/AssetSystem.h"
#include "host/assets/PackageBuilder.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/TextAsset.h"
#include "host/engine/Texture2D.h"
#include "loader/assets/AssetPackageDefine.h"
#include "loader/assets/AssetPackageHelper.h"
#include "loader/assets/FileOffsetEncryption.h"
#include "loader/assets/RemoteServices.h"
#include "loader/config/Package.h"
#include "loader/config/RemoteVersion.h"
#include "platform/console/AssetPackageLog.h"
#include "tests/host/assets/AssetTestPackages.h"
#include "tests/runtime/ManualFrame.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/LauncherUi.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Assets::AssetKind;
using Assets::AssetSystem;
using Assets::EOperationStatus;
using Testing::ContentServer;
using Testing::PathScript;
using Testing::StepAssetsUntil;
using Testing::TaskOutcome;
using Testing::TempFolder;

// Looks for a part of a line, so a message matches even when the log adds more text around it.
bool Contains(const std::vector<std::string>& lines, std::string_view text)
{
    return std::ranges::any_of(lines,
                               [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// "BasePackage" version 12 built with the offset prefix, served by two mirrors under
// "<base>/files/" (bundles) and "<base>/ver12/" (version, hash, manifest), the addresses the
// remote description gives: ResCDNUrls, BuildinFilesResUrl "/files", ResUrl "/ver" and the
// highest resource version 12.
class AssetPackageHelperThreadTest : public ::testing::Test
{
public:
    // The order matters: state left by an earlier test goes first, then the roots are set, and the
    // package must be built before ServeAll can read the "out" folder. The "buildin" folder is
    // only named here, not created, so a test sees no packaged files unless it copies them there
    // itself.
    AssetPackageHelperThreadTest()
    {
        AssetSystem::Destroy();
        AssetSystem::SetCacheRoot(folder_ / "cache");
        AssetSystem::SetBuildinRoot(folder_ / "buildin");
        Testing::WriteSampleSource(folder_.Path() / "source");
        FileOffsetEncryption encryption;
        // The manifest is kept because bundle file names come out of the build; tests look them up
        // by bundle name to form the "/files/" paths they serve again or count.
        manifest_ =
            Assets::PackageBuilder::Build({"BasePackage", "12", folder_ / "source", Testing::SampleTags(),
                                           folder_ / "out", &encryption, nullptr});
        ServeAll();
        remote_.Info = std::make_shared<RemoteVersionInfo>();
        remote_.Info->ResCDNUrls = std::vector<std::string>{Base(0), Base(1)};
        remote_.Info->BuildinFilesResUrl = "/files";
        remote_.Info->ResUrl = "/ver";
        remote_.Info->ResVer = 12;  // the highest resource version, which names the "Ver" folder
        package_.Info = std::make_shared<PackageInfo>();
    }
    // Runs before the members are destroyed, so the asset system is gone before the server and the
    // folder it works with.
    ~AssetPackageHelperThreadTest() override { AssetSystem::Destroy(); }
    AssetPackageHelperThreadTest(const AssetPackageHelperThreadTest&) = delete;
    AssetPackageHelperThreadTest& operator=(const AssetPackageHelperThreadTest&) = delete;
    AssetPackageHelperThreadTest(AssetPackageHelperThreadTest&&) = delete;
    AssetPackageHelperThreadTest& operator=(AssetPackageHelperThreadTest&&) = delete;

protected:
    // Drops the last character of the mirror's address, its slash: "x/" becomes "x", and "x" +
    // "/files" + "/" + name then holds single slashes only.
    [[nodiscard]] std::string Base(int mirror) const
    {
        std::string base = server_.BaseUrl(mirror);
        base.pop_back();  // the addresses add "/" and the file name
        return base;
    }

    void ServeAll()
    {
        for (const auto& entry : fs::directory_iterator(folder_.Path() / "out"))
        {
            const std::string name = entry.path().filename().string();
            const std::string body = Testing::ReadTextFile(entry.path());
            // The "/ver12/" here must equal ResUrl followed by ResVer from the constructor. Tests
            // call Serve again with one of these paths to put a failing or corrupt answer in its
            // place.
            server_.Serve((name.ends_with(".bundle") ? "/files/" : "/ver12/") + name,
                          PathScript{.Body = body});
        }
    }

    // The outcome is shared because the observer fills it while the test still holds it, possibly
    // many frames later. Outcome cannot be deduced from the argument, so the two overloads below
    // name both types explicitly, which also makes their calls land here and not on themselves.
    template <typename Task, typename Outcome>
    std::shared_ptr<Outcome> Start(Task task)
    {
        auto outcome = std::make_shared<Outcome>();
        Testing::Detail::Observe(std::move(task), outcome);
        return outcome;
    }
    // For tasks without a result: the record only tells done, fault and message.
    std::shared_ptr<TaskOutcome<void>> Start(VyrTask task)
    {
        return Start<VyrTask, TaskOutcome<void>>(std::move(task));
    }
    template <typename T>
    std::shared_ptr<TaskOutcome<T>> Start(VyrTaskT<T> task)
    {
        return Start<VyrTaskT<T>, TaskOutcome<T>>(std::move(task));
    }

    // Frames until `done`; a confirm box that comes up meanwhile is read and its sure button clicked.
    bool StepUntil(const std::function<bool()>& done)
    {
        // The box is handled before `done` is asked, so a box that is open when the condition
        // turns true is still recorded in boxes_. The texts are read before the click, because the
        // click answers the box.
        return StepAssetsUntil(
            [&]
            {
                if (ui_.Inspector().IsOpen(Testing::LauncherUi::ConfirmBox))
                {
                    boxes_.push_back(
                        {ui_.Inspector().Text(Testing::LauncherUi::ConfirmBox, "title"),
                         ui_.Inspector().Text(Testing::LauncherUi::ConfirmBox, "content/lb_desc")});
                    ui_.Inspector().Click(Testing::LauncherUi::ConfirmBox, "sure");
                }
                return done();
            });
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. If
    // stepping gives up, the caller gets a record whose Done is still false, along with the
    // recorded failure.
    template <typename Outcome>
    Outcome Finish(const std::shared_ptr<Outcome>& outcome)
    {
        EXPECT_TRUE(StepUntil([&] { return outcome->Done; }));
        return *outcome;
    }

    // The system initialised with every initial package, as the start window's step does.
    void InitializeAll()
    {
        // A fatal assertion ends this helper only; the calling test carries on with its own
        // checks.
        const auto done = Finish(Start(AssetPackageHelper::Initialize(std::make_shared<AssetPackageLog>())));
        ASSERT_FALSE(done.Fault) << done.FaultMessage();
    }

    // What one confirm box showed, copied before its button was clicked.
    struct Box
    {
        std::string Title;
        std::string Content;
    };

    // Members are destroyed in reverse order, so the application and the frame outlive the
    // launcher UI, the folder and the server.
    Testing::TestApplication application_;
    Testing::ManualFrame frame_;
    // Both records are edited in place; a change must come before the helper call that is meant to
    // see it.
    RemoteVersion& remote_ = Game::AddSingleton<RemoteVersion>();
    Package& package_ = Game::AddSingleton<Package>();
    Testing::LauncherUi ui_;
    std::vector<Box> boxes_;
    TempFolder folder_;
    ContentServer server_{2};
    Assets::PackageManifest manifest_;
};

// InitPackages is left unset here, and BasePackage is still initialised and becomes the default
// package.
TEST_F(AssetPackageHelperThreadTest, InitializeBringsBasePackageToTheRemoteVersionAndLoadsEachKind)
{
    InitializeAll();
    ASSERT_NE(AssetSystem::DefaultPackage(), nullptr);
    EXPECT_EQ(AssetSystem::DefaultPackage()->PackageName(), "BasePackage");
    EXPECT_EQ(AssetSystem::DefaultPackage()->GetPackageVersion(), "12");
    EXPECT_EQ(Assets::OperationSystem::MaxTimeSlice(), 30);
    const auto info = frame_.Logged("Info");
    for (const char* line : {"Asset Initialize", "Asset Initialize BasePackage",
                             "Asset PlayMode HostPlayMode", "not has BuildinFileSystemParameters BasePackage",
                             "Asset Update BasePackage", "Remote PackageVersion 12"})
    {
        // Compares whole lines, unlike Contains, so the exact wording of these messages is fixed
        // by this test.
        EXPECT_TRUE(std::ranges::find(info, line) != info.end()) << line;
    }
    EXPECT_TRUE(boxes_.empty());

    // Names no package, so it depends on the default package checked above; the next load names
    // its package.
    const auto text = Finish(Start(AssetPackageHelper::LoadAssetAsync<Engine::TextAsset>("config.txt")));
    ASSERT_FALSE(text.Fault) << text.FaultMessage();
    EXPECT_EQ((*text.Value)->Text(), "config v1");
    const auto image =
        Finish(Start(AssetPackageHelper::LoadAssetAsync<Engine::Texture2D>("BasePackage", "logo.png")));
    ASSERT_FALSE(image.Fault) << image.FaultMessage();
    EXPECT_EQ((*image.Value)->Height(), 1);

    // This overload gives a handle at once instead of a task. The wait goes through GetAwaiter,
    // and the asset type is chosen only when the object is taken out.
    Assets::AssetHandle handle = AssetPackageHelper::LoadAssetAsync("BasePackage", "config.txt");
    const auto awaited = Finish(Start(AssetOperationHandleEx::GetAwaiter(handle)));
    EXPECT_FALSE(awaited.Fault) << awaited.FaultMessage();
    EXPECT_EQ(handle.GetAssetObject<Engine::TextAsset>()->Text(), "config v1");

    // One name yields 2 objects: the load covers the text assets stored together with the named
    // one, not just that asset.
    Assets::AllAssetsHandle all =
        AssetPackageHelper::LoadAllAssetsAsync<Engine::TextAsset>("BasePackage", "mscorlib.dll");
    EXPECT_FALSE(Finish(Start(AssetOperationHandleEx::GetAwaiter(all))).Fault);
    EXPECT_EQ(all.AllAssetObjects().size(), 2U);

    // A load finished on the spot (the bundle is in the cache by now).
    Assets::AssetHandle now = AssetPackageHelper::LoadAssetAsync("BasePackage", "System.dll");
    // No frame is stepped here; the wait itself must bring the operation to its end.
    EXPECT_EQ(AssetOperationHandleExtension::WaitForAsyncOperationComplete(now).Status(),
              EOperationStatus::Succeed);

    // The overloads that return handles answer an unknown package with an invalid handle. The
    // typed task faults instead, as the next test shows.
    EXPECT_FALSE(AssetPackageHelper::LoadAssetAsync("NoPackage", "config.txt").IsValid());
    EXPECT_FALSE(AssetPackageHelper::LoadAllAssetsAsync("NoPackage", "x", AssetKind::TextAsset).IsValid());
}

// A failed typed load is reported twice, as a fault for the caller and as an error in the log, and
// both carry the asset and package names.
TEST_F(AssetPackageHelperThreadTest, FailedLoadsAreErrorsNamingThePackageAndTheAsset)
{
    InitializeAll();
    const auto missing =
        Finish(Start(AssetPackageHelper::LoadAssetAsync<Engine::TextAsset>("BasePackage", "absent.txt")));
    ASSERT_TRUE(missing.Fault);
    EXPECT_NE(missing.FaultMessage().find("absent.txt of package BasePackage"), std::string::npos)
        << missing.FaultMessage();
    EXPECT_TRUE(Contains(frame_.Logged("Error"), "absent.txt of package BasePackage"));

    const auto noPackage =
        Finish(Start(AssetPackageHelper::LoadAssetAsync<Engine::TextAsset>("Other", "config.txt")));
    ASSERT_TRUE(noPackage.Fault);
    EXPECT_NE(noPackage.FaultMessage().find("no find package Other"), std::string::npos);

    // An operation that already failed completes its awaiter at once, as a fault.
    Assets::AssetHandle failed = AssetPackageHelper::LoadAssetAsync("BasePackage", "absent.txt");
    // Already failed although no frame has run since the call. Start is used below instead of
    // Finish for the same reason: it proves that the awaiter needs no frame either, and a default
    // handle faults the same way.
    ASSERT_EQ(failed.Status(), EOperationStatus::Failed);
    const auto outcome = Start(AssetOperationHandleEx::GetAwaiter(failed));
    EXPECT_TRUE(outcome->Done);
    EXPECT_TRUE(outcome->Fault);
    EXPECT_TRUE(Start(AssetOperationHandleEx::GetAwaiter(Assets::AssetHandle{}))->Fault);
}

// The steps build on each other: the download by tag puts one bundle in the cache, the
// whole-package downloader then counts the 2 still to fetch, and the corrupt bundle at the end
// must be one that is not cached yet.
TEST_F(AssetPackageHelperThreadTest, DownloadersByPackageAndByTag)
{
    InitializeAll();
    std::vector<std::string> progress;
    const auto byTag = Finish(Start(AssetPackageHelper::GetUpdatePackageDownloaderByTag(
        "BasePackage", {"ui"}, nullptr,
        [&](const Assets::DownloadUpdateData& data) { progress.push_back(data.PackageName); })));
    // Two things are tested: that the task gave a value, and that the pointer in it is not null.
    // An unknown package, further down, gives a value holding a null pointer and a logged error,
    // not a fault.
    ASSERT_TRUE(byTag.Value && *byTag.Value);
    auto downloader = *byTag.Value;
    EXPECT_EQ(downloader->TotalDownloadCount(), 1);
    EXPECT_TRUE(Contains(frame_.Logged("Info"), "TotalDownloadCount ByTag 1"));
    EXPECT_EQ(downloader->Status(), EOperationStatus::None);  // the caller starts it
    downloader->BeginDownload();
    const auto downloaded = Finish(Start(AssetOperationHandleEx::GetAwaiter(*downloader)));
    EXPECT_FALSE(downloaded.Fault) << downloaded.FaultMessage();
    // The callback was handed over when the downloader was created, but it reports only once the
    // download runs.
    EXPECT_FALSE(progress.empty());

    const auto whole = Finish(Start(AssetPackageHelper::GetUpdatePackageDownloader("BasePackage")));
    EXPECT_EQ((*whole.Value)->TotalDownloadCount(), 2);
    EXPECT_TRUE(Contains(frame_.Logged("Info"), "TotalDownloadCount 2"));

    const auto none = Finish(Start(AssetPackageHelper::GetUpdatePackageDownloader("Nothing")));
    EXPECT_EQ(*none.Value, nullptr);
    EXPECT_TRUE(Contains(frame_.Logged("Error"), "no find package Nothing"));

    // A corrupt bundle fails the whole-package update with an error naming the file and package.
    const Assets::PackageBundle& aot = *manifest_.FindBundle("aot");
    // The false body has exactly the expected size, so a comparison of lengths would accept it and
    // only a check of the content can reject it.
    server_.Serve("/files/" + aot.FileName(), PathScript{.Body = std::string(aot.FileSize, 'x')});
    std::vector<std::string> errors;
    const auto update = Finish(Start(AssetPackageHelper::UpdatePackage(
        AssetSystem::TryGetPackage("BasePackage"), nullptr, nullptr,
        [&](const Assets::DownloadErrorData& error) { errors.push_back(error.FileName); })));
    ASSERT_TRUE(update.Fault);
    EXPECT_NE(update.FaultMessage().find(aot.FileName()), std::string::npos) << update.FaultMessage();
    EXPECT_NE(update.FaultMessage().find("package BasePackage"), std::string::npos);
    // The callback names the file once, although it was requested four times.
    EXPECT_EQ(errors, std::vector<std::string>{aot.FileName()});
    EXPECT_EQ(server_.RequestsFor("/files/" + aot.FileName()).size(), 4U);  // 1 + 3 tries
}

// "Missing" was never built, so its version requests fail on both mirrors. Six requests that ask
// A, B, A make 6 x 3 = 18, of which 12 reach the first mirror and 6 the second.
TEST_F(AssetPackageHelperThreadTest, InitialPackagesComeFromTheRemoteDescription)
{
    remote_.Info->InitPackages = std::vector<std::string>{"BasePackage", "Missing"};
    const auto done = Start(AssetPackageHelper::Initialize(std::make_shared<AssetPackageLog>()));
    ASSERT_TRUE(StepUntil([&] { return done->Done; }));
    EXPECT_FALSE(done->Fault);  // every package tried; a failure is the box's, not the caller's
    EXPECT_EQ(AssetSystem::GetPackage("BasePackage").GetPackageVersion(), "12");
    ASSERT_NE(AssetSystem::TryGetPackage("Missing"), nullptr);
    // Initialising the package and fetching its version are separate steps: the first succeeds
    // even though the second fails and brings up the box.
    EXPECT_EQ(AssetSystem::GetPackage("Missing").InitializeStatus(), EOperationStatus::Succeed);
    ASSERT_EQ(boxes_.size(), 1U);  // "Missing" has no version file on the servers
    EXPECT_EQ(boxes_[0].Title, "Error");
    EXPECT_NE(boxes_[0].Content.find("UpdatePackageVersion error Missing status=Failed"), std::string::npos)
        << boxes_[0].Content;
    // Addresses A, B, A for each of the six requests.
    EXPECT_EQ(server_.RequestsFor("/ver12/Missing.version").size(), 18U);
}

// With one address a whole attempt costs three requests. The 15 scripted failures use up five
// attempts, request 16 is the first of the sixth attempt and succeeds, so no box appears.
TEST_F(AssetPackageHelperThreadTest, VersionRequestThatSucceedsOnTheSixthAttempt)
{
    remote_.Info->ResCDNUrls = std::vector<std::string>{Base(0)};
    const std::string version = Testing::ReadTextFile(folder_ / "out/BasePackage.version");
    // One base address: each attempt asks it three times; five attempts fail whole.
    server_.Serve("/ver12/BasePackage.version", PathScript{.Body = version, .FailuresBeforeSuccess = 15});
    InitializeAll();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(AssetSystem::GetPackage("BasePackage").GetPackageVersion(), "12");
    EXPECT_EQ(server_.RequestsFor("/ver12/BasePackage.version").size(), 16U);
    EXPECT_TRUE(server_.RequestsFor("/ver12/BasePackage.version")[0].Query.empty());  // no time stamp
}

// The version request still answers "12", and that answer names the hash file asked for next. Its
// 404 on both mirrors gives 6 x 3 = 18 requests, then one warning and one box, while the caller's
// task ends without a fault.
TEST_F(AssetPackageHelperThreadTest, ManifestUpdateThatNeverSucceedsWarnsAndShowsTheBox)
{
    server_.Serve("/ver12/BasePackage_12.hash", PathScript{.Status = 404});
    InitializeAll();
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_NE(boxes_[0].Content.find("UpdatePackageManifest error BasePackage status=Failed"),
              std::string::npos);
    EXPECT_TRUE(Contains(frame_.Logged("Warning"), "UpdatePackageManifest error BasePackage"));
    EXPECT_EQ(server_.RequestsFor("/ver12/BasePackage_12.hash").size(), 18U);
}

TEST_F(AssetPackageHelperThreadTest, FailedInitialisationShowsTheBoxQuitsOnSureAndIsTriedAgainLater)
{
    Engine::ManualClockDriver driver;
    // Both sources of addresses are emptied, one by having no list and the other by an empty list;
    // either way there is nothing to build an address from.
    remote_.Info->ResCDNUrls.reset();
    package_.Info->CDNUrls = std::vector<std::string>{};
    InitializeAll();
    ASSERT_GE(boxes_.size(), 1U);
    EXPECT_NE(boxes_[0].Content.find("no content server address for package BasePackage"), std::string::npos)
        << boxes_[0].Content;
    // The quit follows from the "sure" button, which StepUntil clicked during InitializeAll.
    EXPECT_TRUE(driver.Engine().QuitRequested());
    EXPECT_NE(AssetSystem::GetPackage("BasePackage").InitializeStatus(), EOperationStatus::Succeed);

    // The local addresses serve when the remote description has none; a new call tries again.
    package_.Info->CDNUrls = std::vector<std::string>{Base(1)};
    // The failed first try must not count as finished, otherwise this call would return without
    // initialising anything.
    const auto again = Finish(Start(AssetPackageHelper::Initialize(std::string("BasePackage"))));
    EXPECT_FALSE(again.Fault) << again.FaultMessage();
    EXPECT_EQ(AssetSystem::GetPackage("BasePackage").InitializeStatus(), EOperationStatus::Succeed);
}

TEST_F(AssetPackageHelperThreadTest, SecondInitialisationWaitsForTheFirstAndALaterOneReturnsAtOnce)
{
    // The overload for a single package is called directly in this test, so the asset system is
    // initialised by hand first.
    AssetSystem::Initialize(std::make_shared<AssetPackageLog>());
    const auto first = Start(AssetPackageHelper::Initialize(std::string("BasePackage")));
    const auto second = Start(AssetPackageHelper::Initialize(std::string("BasePackage")));
    // No frame has run yet, so the second call finds the first still under way and must wait for
    // it rather than report success early.
    EXPECT_FALSE(second->Done);
    ASSERT_TRUE(StepUntil([&] { return first->Done && second->Done; }));
    EXPECT_FALSE(first->Fault);
    EXPECT_FALSE(second->Fault) << second->FaultMessage();
    EXPECT_EQ(AssetSystem::GetPackage("BasePackage").InitializeStatus(), EOperationStatus::Succeed);

    // Forgets the requests of the first two calls, so the empty list below shows that the third
    // call asked the servers for nothing.
    server_.ClearRequests();
    const auto third = Start(AssetPackageHelper::Initialize(std::string("BasePackage")));
    EXPECT_TRUE(third->Done);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(AssetPackageHelperThreadTest, PackagedVersionFileGivesTheBuiltInFileSystem)
{
    fs::create_directories(folder_.Path() / "buildin");
    // The copy creates the "BasePackage" folder itself but not its parent, which is why "buildin"
    // is created first. The folder must bear the package's name to be found under the root.
    fs::copy(folder_.Path() / "out", folder_.Path() / "buildin/BasePackage");
    InitializeAll();
    EXPECT_TRUE(Contains(frame_.Logged("Info"), "has BuildinFileSystemParameters BasePackage"));
    // Everything is packaged: nothing to download, and loads read the packaged bundles.
    EXPECT_EQ(AssetSystem::GetPackage("BasePackage").CreateResourceDownloader(10, 3)->TotalDownloadCount(),
              0);
    // Cleared before the load, so a request for the bundle's path could only come from the load
    // itself.
    server_.ClearRequests();
    const auto text = Finish(Start(AssetPackageHelper::LoadAssetAsync<Engine::TextAsset>("config.txt")));
    ASSERT_FALSE(text.Fault) << text.FaultMessage();
    EXPECT_TRUE(server_.RequestsFor("/files/" + manifest_.FindBundle("config.txt")->FileName()).empty());
}

// With three addresses the version files share them with the bundles, so "f" is "a/f" in both
// cases. With six, the last three belong to the version files, and the main one becomes "d/f".
TEST(RemoteServicesTest, EachAddressIsItsFieldSlashAndTheFileName)
{
    RemoteServices three("a", "b", "c");
    EXPECT_EQ(three.GetRemoteMainURL("f"), "a/f");
    EXPECT_EQ(three.GetRemoteFallbackURL("f"), "b/f");
    EXPECT_EQ(three.GetRemoteFallback2URL("f"), "c/f");
    EXPECT_EQ(three.GetRemoteMainVerURL("f"), "a/f");
    EXPECT_EQ(three.GetRemoteFallback2VerURL("f"), "c/f");
    RemoteServices six("a", "b", "c", "d", "e", "g");
    EXPECT_EQ(six.GetRemoteMainVerURL("f"), "d/f");
    EXPECT_EQ(six.GetRemoteFallbackVerURL("f"), "e/f");
    EXPECT_EQ(six.GetRemoteFallback2VerURL("f"), "g/f");
    // Package names become part of served paths, such as "/ver12/BasePackage.version", so their
    // exact text is pinned here.
    EXPECT_EQ(AssetPackageDefine::BasePackage, "BasePackage");
    EXPECT_EQ(AssetPackageDefine::Activity10UIPackage, "Activity10UIPackage");
}

}  // namespace
}  // namespace Vyr::Client
