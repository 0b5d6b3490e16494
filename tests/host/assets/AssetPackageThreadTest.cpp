/*
 * Takes a small sample package through its whole life against a local server with three mirrors:
 * built, served, initialised, brought to a version, downloaded and loaded. The fixture's helpers
 * follow that order: BuildVersion writes and serves a version, Ready creates the package and
 * applies the newest one, and Run steps frames until an operation ends. Between these steps tests
 * swap served files to provoke a failure, then check the request list and the cache folder. The
 * asset system is static, so the fixture tears it down around each test, while the cache folder
 * outlives a Restart and lets a second run be examined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/AssetSystem.h"
#include "host/assets/PackageBuilder.h"
#include "host/assets/ResourcePackage.h"
#include "host/engine/TextAsset.h"
#include "host/engine/Texture2D.h"
#include "tests/host/assets/AssetTestPackages.h"
#include "tests/support/ContentServer.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Assets
{
namespace
{

namespace fs = std::filesystem;
using Testing::ContentServer;
using Testing::PathScript;
using Testing::StepAssetsUntil;
using Testing::TempFolder;

// A package served by three mirrors, initialised in host mode over a cache in a temporary folder,
// with or without packaged files. Frames are stepped by hand.
class AssetPackageThreadTest : public ::testing::Test
{
public:
    // The members are built before this body runs, so the logger and the folder are ready to be
    // handed over. Restart repeats the same four calls and has to stay in step with them.
    AssetPackageThreadTest()
    {
        // Clears whatever an earlier test in the same process may have left in the static system.
        AssetSystem::Destroy();
        AssetSystem::Initialize(logger_);
        AssetSystem::SetCacheRoot(folder_ / "cache");
        AssetSystem::SetBuildinRoot(folder_ / "buildin");
    }
    // Runs before the members are destroyed, so the system is shut down while the server, the
    // folder and the logger still exist.
    ~AssetPackageThreadTest() override { AssetSystem::Destroy(); }
    AssetPackageThreadTest(const AssetPackageThreadTest&) = delete;
    AssetPackageThreadTest& operator=(const AssetPackageThreadTest&) = delete;
    AssetPackageThreadTest(AssetPackageThreadTest&&) = delete;
    AssetPackageThreadTest& operator=(AssetPackageThreadTest&&) = delete;

protected:
    // Each version gets its own source folder, but all versions share "out", so files of an
    // earlier version stay there unless the test removes them. The returned manifest lets a test
    // look up the file name a bundle was given.
    PackageManifest BuildVersion(const std::string& version, const std::string& configText = "config v1")
    {
        const fs::path source = folder_.Path() / ("source-" + version);
        Testing::WriteSampleSource(source, configText);
        PackageBuildOptions options{
            "Base",  version, source.string(), Testing::SampleTags(), (folder_.Path() / "out").string(),
            nullptr, nullptr};
        PackageManifest manifest = PackageBuilder::Build(options);
        // Serving again replaces the scripts at the same paths on every mirror, so a test must set
        // up its faulty answers after this call, not before.
        Testing::ServeFolder(server_, folder_.Path() / "out");
        return manifest;
    }

    // Without packaged files the built-in parameters stay unset and the package has just the cache
    // and its remote addresses. The clear mode is passed on in both cases; 0 is the default here,
    // and 1 is what the new-install test uses.
    HostPlayModeParameters Parameters(bool withBuildin = false, int installClearMode = 0)
    {
        HostPlayModeParameters parameters;
        if (withBuildin)
        {
            parameters.BuildinFileSystemParameters =
                FileSystemParameters::CreateDefaultBuildinFileSystemParameters();
        }
        // The mirrors keep their order: 0 is the main address, 1 the first fallback and 2 the
        // second. Tests rely on this when they break mirror 0 alone.
        parameters.CacheFileSystemParameters = FileSystemParameters::CreateDefaultCacheFileSystemParameters(
            std::make_shared<Testing::MirrorRemote>(server_.BaseUrl(0), server_.BaseUrl(1),
                                                    server_.BaseUrl(2)));
        parameters.CacheFileSystemParameters->AddParameter("INSTALL_CLEAR_MODE", installClearMode);
        return parameters;
    }

    // Steps frames until the operation ends; the test keeps it, so a reference to it stays good.
    template <typename Operation>
    Operation& Run(const std::shared_ptr<Operation>& operation)
    {
        // A timeout is recorded as a failure but does not stop the test, so the caller still gets
        // the operation and should check its status.
        EXPECT_TRUE(StepAssetsUntil([&] { return operation->IsDone(); }));
        kept_.push_back(operation);
        return *operation;
    }

    // Initialises, then brings the package to the servers' newest version.
    ResourcePackage& Ready(bool withBuildin = false)
    {
        // Reuses the package if the test has already created it. In that case initialisation
        // returns the operation that already succeeded, and the parameters passed here have no
        // effect; only the version and manifest steps do new work.
        ResourcePackage& package = AssetSystem::TryGetPackage("Base") != nullptr
                                       ? AssetSystem::GetPackage("Base")
                                       : AssetSystem::CreatePackage("Base");
        EXPECT_EQ(Run(package.InitializeAsync(Parameters(withBuildin))).Status(), EOperationStatus::Succeed);
        auto& version = Run(package.RequestPackageVersionAsync());
        EXPECT_EQ(version.Status(), EOperationStatus::Succeed) << version.Error();
        // The version must come from the finished request above, since the manifest is fetched by
        // version name.
        auto& manifest = Run(package.UpdatePackageManifestAsync(version.PackageVersion()));
        EXPECT_EQ(manifest.Status(), EOperationStatus::Succeed) << manifest.Error();
        return package;
    }

    // Stands for a new run of the program: the system starts afresh, but the cache and packaged
    // folders on disk and the server stay. Callers create the package again afterwards instead of
    // using their earlier reference.
    void Restart()
    {
        AssetSystem::Destroy();
        AssetSystem::Initialize(logger_);
        AssetSystem::SetCacheRoot(folder_ / "cache");
        AssetSystem::SetBuildinRoot(folder_ / "buildin");
    }

    // The bundle must be in the manifest, as the lookup result is used without a check. The path
    // is also built for files that do not exist, which is how tests check that a bundle is absent.
    [[nodiscard]] std::string CachedBundle(const PackageManifest& manifest, std::string_view bundle) const
    {
        return folder_ / ("cache/Base/bundles/" + manifest.FindBundle(bundle)->FileName());
    }

    // Held through the common base class, so operations of different types fit in one list. It
    // grows until the fixture ends.
    std::vector<std::shared_ptr<AsyncOperationBase>> kept_;
    std::shared_ptr<Testing::RecordingAssetLogger> logger_ =
        std::make_shared<Testing::RecordingAssetLogger>();
    TempFolder folder_;
    // Three mirrors, matching the three base addresses that Parameters asks for.
    ContentServer server_{3};
};

TEST_F(AssetPackageThreadTest, UpdatesDownloadsAndLoadsEachKind)
{
    const PackageManifest manifest = BuildVersion("7");
    ResourcePackage& package = Ready();
    EXPECT_EQ(package.GetPackageVersion(), "7");

    // The first number limits how many files load at once, the second is the number of retries per
    // file. The sample has three bundles (config.txt, logo.png and the folder aot) and the cache
    // is empty, so all three are due.
    auto downloader = package.CreateResourceDownloader(10, 3);
    EXPECT_EQ(downloader->TotalDownloadCount(), 3);
    std::vector<std::string> begun;
    std::vector<DownloadUpdateData> updates;
    std::optional<DownloaderFinishData> finished;
    downloader->DownloadFileBeginCallback = [&](const DownloadFileData& file)
    { begun.push_back(file.FileName); };
    downloader->DownloadUpdateCallback = [&](const DownloadUpdateData& update) { updates.push_back(update); };
    downloader->DownloadFinishCallback = [&](const DownloaderFinishData& data) { finished = data; };
    EXPECT_EQ(downloader->Status(), EOperationStatus::None);  // nothing before BeginDownload
    downloader->BeginDownload();
    Run(downloader);
    ASSERT_EQ(downloader->Status(), EOperationStatus::Succeed) << downloader->Error();
    EXPECT_EQ(begun.size(), 3U);
    ASSERT_TRUE(finished && finished->Succeed);
    ASSERT_FALSE(updates.empty());
    // The last update has to show the full totals, so progress ends at 3 of 3 files and at all
    // bytes.
    EXPECT_EQ(updates.back().CurrentDownloadCount, 3);
    EXPECT_EQ(updates.back().CurrentDownloadBytes, downloader->TotalDownloadBytes());
    // A new downloader counts what is still missing; with all three bundles cached that is
    // nothing.
    EXPECT_EQ(package.CreateResourceDownloader(10, 3)->TotalDownloadCount(), 0);

    AssetHandle text = package.LoadAssetAsync("config.txt", AssetKind::TextAsset);
    AssetHandle image = package.LoadAssetAsync("logo.png", AssetKind::Texture2D);
    // Naming one asset loads every asset of its bundle: asking for mscorlib.dll also brings
    // System.dll, since both lie in aot.
    AllAssetsHandle all = package.LoadAllAssetsAsync("mscorlib.dll", AssetKind::TextAsset);
    ASSERT_TRUE(StepAssetsUntil([&] { return text.IsDone() && image.IsDone() && all.IsDone(); }));
    ASSERT_EQ(text.Status(), EOperationStatus::Succeed) << text.LastError();
    EXPECT_EQ(text.GetAssetObject<Engine::TextAsset>()->Text(), "config v1");
    ASSERT_EQ(image.Status(), EOperationStatus::Succeed) << image.LastError();
    EXPECT_EQ(image.GetAssetObject<Engine::Texture2D>()->Width(), 1);
    ASSERT_EQ(all.Status(), EOperationStatus::Succeed) << all.LastError();
    std::vector<std::string> names;
    for (const auto& asset : all.AllAssetObjects())
    {
        names.push_back(asset->Name());
    }
    // The order matters in this comparison: System.dll comes first, as a capital S sorts before a
    // small m by byte value.
    EXPECT_EQ(names, (std::vector<std::string>{"System.dll", "mscorlib.dll"}));
    EXPECT_EQ(package.LoadedBundleCount(), 3U);

    // Handles count: a copy keeps the bundle, the last release unloads it; the asset itself
    // stays readable through its own pointer.
    const std::shared_ptr<Engine::TextAsset> kept = text.GetAssetObject<Engine::TextAsset>();
    AssetHandle copy = text;
    text.Release();
    EXPECT_FALSE(text.IsValid());
    EXPECT_EQ(package.LoadedBundleCount(), 3U);
    copy.Release();
    image.Release();
    all.Release();
    // The condition is never true, so this steps exactly two frames, and the false it returns is
    // expected. The count is read after them to give the unloading time to happen.
    StepAssetsUntil([] { return false; }, 2);
    EXPECT_EQ(package.LoadedBundleCount(), 0U);
    EXPECT_EQ(kept->Text(), "config v1");
}

TEST_F(AssetPackageThreadTest, LoadDownloadsAMissingBundleAndFailuresNameTheAsset)
{
    BuildVersion("1");
    ResourcePackage& package = Ready();
    // No downloader ran, so the load itself has to fetch the bundle.
    AssetHandle text = package.LoadAssetAsync("config.txt", AssetKind::TextAsset);
    AssetHandle unknown = package.LoadAssetAsync("nothing.txt", AssetKind::TextAsset);
    // The asset exists but is asked for as the wrong kind. It shares its bundle with the first
    // load, which must still succeed.
    AssetHandle wrongKind = package.LoadAssetAsync("config.txt", AssetKind::Texture2D);
    ASSERT_TRUE(StepAssetsUntil([&] { return text.IsDone() && unknown.IsDone() && wrongKind.IsDone(); }));
    EXPECT_EQ(text.Status(), EOperationStatus::Succeed) << text.LastError();
    EXPECT_EQ(unknown.Status(), EOperationStatus::Failed);
    // The message has to name both asset and package, so a log line is enough to find the failed
    // load.
    EXPECT_NE(unknown.LastError().find("nothing.txt of package Base"), std::string::npos)
        << unknown.LastError();
    EXPECT_EQ(wrongKind.Status(), EOperationStatus::Failed);
    EXPECT_NE(wrongKind.LastError().find("config.txt of package Base"), std::string::npos);

    // A finished operation calls a late completion handler at once.
    bool called = false;
    unknown.Operation()->AddCompleted([&](AsyncOperationBase&) { called = true; });
    EXPECT_TRUE(called);
}

TEST_F(AssetPackageThreadTest, VersionRequestFallsBackAndFailsOnlyWhenEveryAddressFails)
{
    BuildVersion("3");
    ResourcePackage& package = AssetSystem::CreatePackage("Base");
    Run(package.InitializeAsync(Parameters()));

    // Breaks mirror 0 alone; the other two still serve the version file.
    server_.Serve(0, "/ver/Base.version", PathScript{.Status = 500});
    auto& fallback = Run(package.RequestPackageVersionAsync());
    EXPECT_EQ(fallback.Status(), EOperationStatus::Succeed) << fallback.Error();
    EXPECT_EQ(fallback.PackageVersion(), "3");
    // One request failed on the main mirror and one succeeded on the fallback. The third mirror is
    // not asked once an answer has come.
    EXPECT_EQ(server_.RequestsFor("/ver/Base.version").size(), 2U);
    EXPECT_FALSE(server_.RequestsFor("/ver/Base.version").back().Query.empty());  // time ticks appended

    for (int mirror = 0; mirror < 3; ++mirror)
    {
        server_.Serve(mirror, "/ver/Base.version", PathScript{.Status = 404});
    }
    // With all three mirrors answering 404 there is nowhere left to turn, so the request ends as
    // Failed.
    auto& failed = Run(package.RequestPackageVersionAsync(false, 60));
    EXPECT_EQ(failed.Status(), EOperationStatus::Failed);
    EXPECT_NE(failed.Error().find("version request of Base failed"), std::string::npos) << failed.Error();
}

TEST_F(AssetPackageThreadTest, ManifestMustMatchItsHashAndIsKeptInTheCache)
{
    BuildVersion("4");
    ResourcePackage& package = AssetSystem::CreatePackage("Base");
    Run(package.InitializeAsync(Parameters()));

    // Every mirror gets the same wrong body, so falling back cannot help. The other files from the
    // build stay as served, which leaves the manifest at odds with its hash.
    server_.Serve("/ver/Base_4.json", PathScript{.Body = "{\"FileVersion\": 1}"});
    auto& wrong = Run(package.UpdatePackageManifestAsync("4"));
    EXPECT_EQ(wrong.Status(), EOperationStatus::Failed);
    EXPECT_NE(wrong.Error().find("does not match its hash"), std::string::npos) << wrong.Error();
    // A rejected manifest must leave no trace: no active version, and no version file in the cache
    // that a later run would pick up.
    EXPECT_EQ(package.GetPackageVersion(), "");
    EXPECT_FALSE(fs::exists(folder_ / "cache/Base/Base.version"));

    // Puts the real manifest back over the wrong one; the same package can then be updated, so the
    // earlier failure is not final.
    Testing::ServeFolder(server_, folder_.Path() / "out");
    EXPECT_EQ(Run(package.UpdatePackageManifestAsync("4")).Status(), EOperationStatus::Succeed);
    // The version becomes part of a file name, as in Base_4.json. One holding path parts must
    // fail, and version 4 must stay applied, which the second run below confirms.
    EXPECT_EQ(Run(package.UpdatePackageManifestAsync("../x")).Status(), EOperationStatus::Failed);

    // A new run takes the applied version from the cache without asking any server.
    Restart();
    // Cleared so that the empty list at the end speaks for the second run alone.
    server_.ClearRequests();
    ResourcePackage& again = AssetSystem::CreatePackage("Base");
    EXPECT_EQ(Run(again.InitializeAsync(Parameters())).Status(), EOperationStatus::Succeed);
    EXPECT_EQ(again.GetPackageVersion(), "4");
    EXPECT_EQ(Run(again.UpdatePackageManifestAsync("4")).Status(), EOperationStatus::Succeed);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(AssetPackageThreadTest, DownloadByTagSurvivesACutConnection)
{
    const PackageManifest manifest = BuildVersion("5");
    ResourcePackage& package = Ready();
    const PackageBundle& logo = *manifest.FindBundle("logo.png");
    // The main mirror cuts the file short; the first retry goes to the fallback.
    server_.Serve(
        0, "/files/" + logo.FileName(),
        PathScript{.Body = Testing::ReadTextFile(folder_ / ("out/" + logo.FileName())), .CutAfter = 10});

    // The tag "ui" belongs to logo.png alone, so one of the three bundles is chosen.
    auto downloader = package.CreateResourceDownloader({"ui"}, 10, 3);
    EXPECT_EQ(downloader->TotalDownloadCount(), 1);
    EXPECT_EQ(downloader->Bundles().front().BundleName, "logo.png");
    downloader->BeginDownload();
    Run(downloader);
    EXPECT_EQ(downloader->Status(), EOperationStatus::Succeed) << downloader->Error();
    // The cut attempt and the successful retry make two.
    EXPECT_EQ(server_.RequestsFor("/files/" + logo.FileName()).size(), 2U);
    EXPECT_TRUE(fs::exists(CachedBundle(manifest, "logo.png")));
    // The partial file must not stay behind once the finished bundle is in place.
    EXPECT_FALSE(fs::exists(CachedBundle(manifest, "logo.png") + ".temp"));
    // The tagged download left the rest alone: aot is still due under "code", and aot and
    // config.txt without a tag.
    EXPECT_EQ(package.CreateResourceDownloader({"code"}, 10, 3)->TotalDownloadCount(), 1);
    EXPECT_EQ(package.CreateResourceDownloader(10, 3)->TotalDownloadCount(), 2);
}

TEST_F(AssetPackageThreadTest, CorruptBundleNeverReachesTheCache)
{
    const PackageManifest manifest = BuildVersion("6");
    ResourcePackage& package = Ready();
    const PackageBundle& aot = *manifest.FindBundle("aot");
    std::string corrupt = Testing::ReadTextFile(folder_ / ("out/" + aot.FileName()));
    // Flipping bits in one byte keeps the length the same, so a size check passes and only the
    // checksum can reveal the damage.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    // Served by all mirrors, so each retry meets the same bad bytes and the download has to give
    // up.
    server_.Serve("/files/" + aot.FileName(), PathScript{.Body = corrupt});

    auto downloader = package.CreateResourceDownloader({"code"}, 10, 3);
    std::vector<DownloadErrorData> errors;
    std::optional<DownloaderFinishData> finished;
    downloader->DownloadErrorCallback = [&](const DownloadErrorData& error) { errors.push_back(error); };
    downloader->DownloadFinishCallback = [&](const DownloaderFinishData& data) { finished = data; };
    downloader->BeginDownload();
    Run(downloader);
    EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
    EXPECT_NE(downloader->Error().find("(aot) of package Base"), std::string::npos) << downloader->Error();
    // The error is reported once for the file, after its last try, not once per try.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].FileName, aot.FileName());
    EXPECT_NE(errors[0].ErrorInfo.find("FileCrcError"), std::string::npos) << errors[0].ErrorInfo;
    ASSERT_TRUE(finished);
    EXPECT_FALSE(finished->Succeed);
    EXPECT_EQ(server_.RequestsFor("/files/" + aot.FileName()).size(), 4U);  // 1 + 3 retries
    EXPECT_FALSE(fs::exists(CachedBundle(manifest, "aot")));
    EXPECT_FALSE(fs::exists(CachedBundle(manifest, "aot") + ".temp"));
}

TEST_F(AssetPackageThreadTest, DownloaderKeepsToItsConcurrencyLimit)
{
    const PackageManifest manifest = BuildVersion("9");
    ResourcePackage& package = Ready();
    for (const PackageBundle& bundle : manifest.Bundles)
    {
        // Each answer stops after 4 bytes and holds its connection open, so started downloads keep
        // their slots and a third could only begin by breaking the limit.
        server_.Serve("/files/" + bundle.FileName(),
                      PathScript{.Body = Testing::ReadTextFile(folder_ / ("out/" + bundle.FileName())),
                                 .StallAfter = 4});
    }
    server_.ClearRequests();
    // Two at a time and no retries, with three bundles waiting.
    auto downloader = package.CreateResourceDownloader(2, 0);
    int begun = 0;
    downloader->DownloadFileBeginCallback = [&](const DownloadFileData&) { ++begun; };
    downloader->BeginDownload();
    ASSERT_TRUE(StepAssetsUntil([&] { return server_.Requests().size() >= 2; }));
    // Steps 20 more frames so that a third download would have had its chance to show up before
    // the counts are checked.
    StepAssetsUntil([] { return false; }, 20);
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(server_.Requests().size(), 2U);
    server_.ReleaseStalled();  // the two end short of their length: no tries left, the downloader fails
    Run(downloader);
    EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
    // After the failure the third bundle must not be started, even though slots are free again.
    EXPECT_EQ(begun, 2);
}

TEST_F(AssetPackageThreadTest, CachedBundleThatNoLongerVerifiesIsDroppedAtInitialisation)
{
    const PackageManifest manifest = BuildVersion("8");
    ResourcePackage& package = Ready();
    auto downloader = package.CreateResourceDownloader(10, 0);
    downloader->BeginDownload();
    ASSERT_EQ(Run(downloader).Status(), EOperationStatus::Succeed);

    // Overwrites the cached file behind the system's back, while its name and place stay right.
    Testing::WriteTextFile(CachedBundle(manifest, "config.txt"), "damaged");
    Restart();
    ResourcePackage& again = AssetSystem::CreatePackage("Base");
    ASSERT_EQ(Run(again.InitializeAsync(Parameters())).Status(), EOperationStatus::Succeed);
    EXPECT_FALSE(fs::exists(CachedBundle(manifest, "config.txt")));
    // No manifest update is needed here: the version applied in the first run comes back from the
    // cache, so the downloader already knows that just the dropped bundle is missing.
    auto redo = again.CreateResourceDownloader(10, 0);
    ASSERT_EQ(redo->TotalDownloadCount(), 1);
    EXPECT_EQ(redo->Bundles().front().BundleName, "config.txt");
}

TEST_F(AssetPackageThreadTest, PackagedFilesServeWithoutTheNetworkAndANewInstallClearsTheCache)
{
    const PackageManifest packaged = BuildVersion("1");
    // fs::copy creates the last folder, "Base", but not its parent, so "buildin" has to exist
    // first.
    fs::create_directories(folder_.Path() / "buildin");
    fs::copy(folder_.Path() / "out", folder_.Path() / "buildin/Base");
    ResourcePackage& package = AssetSystem::CreatePackage("Base");
    ASSERT_EQ(Run(package.InitializeAsync(Parameters(true, 1))).Status(), EOperationStatus::Succeed);
    // The version comes from the packaged files; no version request or manifest update was made.
    EXPECT_EQ(package.GetPackageVersion(), "1");
    EXPECT_EQ(package.CreateResourceDownloader(10, 3)->TotalDownloadCount(), 0);
    server_.ClearRequests();
    // The synchronous load is finished on return, so no frames are stepped before its status is
    // read.
    AssetHandle text = package.LoadAssetSync("config.txt", AssetKind::TextAsset);
    ASSERT_EQ(text.Status(), EOperationStatus::Succeed) << text.LastError();
    EXPECT_EQ(text.GetAssetObject<Engine::TextAsset>()->Text(), "config v1");
    EXPECT_TRUE(server_.Requests().empty());

    // Version 2 changes one bundle: only that one is downloaded into the cache.
    fs::remove_all(folder_.Path() / "out");
    const PackageManifest updated = BuildVersion("2", "config v2");
    Ready(true);
    auto downloader = package.CreateResourceDownloader(10, 3);
    // logo.png and aot are unchanged and still come from the packaged files; only config.txt
    // differs.
    ASSERT_EQ(downloader->TotalDownloadCount(), 1);
    downloader->BeginDownload();
    ASSERT_EQ(Run(downloader).Status(), EOperationStatus::Succeed);
    // Gives up the last handle on the version 1 text before the new one is loaded.
    text.Release();
    // The temporary handle lives until the comparison is done, so the asset is held while its text
    // is read.
    EXPECT_EQ(
        package.LoadAssetSync("config.txt", AssetKind::TextAsset).GetAssetObject<Engine::TextAsset>()->Text(),
        "config v2");

    // The application is installed anew with version 2 packaged: mode 1 empties the cache.
    fs::remove_all(folder_.Path() / "buildin/Base");
    // The old folder had to go first, because a plain fs::copy reports an error when a target file
    // already exists.
    fs::copy(folder_.Path() / "out", folder_.Path() / "buildin/Base");
    Restart();
    ResourcePackage& again = AssetSystem::CreatePackage("Base");
    ASSERT_EQ(Run(again.InitializeAsync(Parameters(true, 1))).Status(), EOperationStatus::Succeed);
    // The bundle downloaded for version 2 is gone from the cache, yet version 2 is active, now
    // from the packaged files.
    EXPECT_FALSE(fs::exists(CachedBundle(updated, "config.txt")));
    EXPECT_EQ(again.GetPackageVersion(), "2");
}

TEST_F(AssetPackageThreadTest, InitialisationNeedsACacheWithRemoteServices)
{
    ResourcePackage& package = AssetSystem::CreatePackage("Base");
    HostPlayModeParameters none;
    // Parameters with no cache file system must end in a failed operation, not in an exception or
    // a hang.
    auto& failed = Run(package.InitializeAsync(none));
    EXPECT_EQ(failed.Status(), EOperationStatus::Failed);
    EXPECT_EQ(package.InitializeStatus(), EOperationStatus::Failed);

    // While one runs or after it succeeded, a second call gets the same operation.
    auto first = package.InitializeAsync(Parameters());
    // Compares pointers, so it must be the very same operation. No frame was stepped since the
    // first call.
    EXPECT_EQ(package.InitializeAsync(Parameters()), first);
    Run(first);
    EXPECT_EQ(package.InitializeAsync(Parameters()), first);
    EXPECT_EQ(package.InitializeStatus(), EOperationStatus::Succeed);
}

}  // namespace
}  // namespace Vyr::Assets
