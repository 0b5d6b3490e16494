#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ObjectPool.h"
#include "core/Options.h"
#include "core/logging/Logger.h"
#include "core/serialization/JsonHelper.h"
#include "host/assets/AssetSystem.h"
#include "host/assets/FileSystemParameters.h"
#include "host/assets/PackageBuilder.h"
#include "host/assets/ResourcePackage.h"
#include "host/engine/Console.h"
#include "host/engine/SystemInfo.h"
#include "loader/assets/AssetPackageDefine.h"
#include "loader/assets/RemoteServices.h"
#include "loader/code/CodeDigestList.h"
#include "loader/code/CodeLoader.h"
#include "loader/code/CodeSignature.h"
#include "loader/config/Define.h"
#include "loader/config/Package.h"
#include "platform/logs/FileLog.h"
#include "platform/records/LogDesInfo.h"
#include "runtime/events/EventSystem.h"
#include "runtime/frame/Game.h"
#include "runtime/ids/IdGenerater.h"
#include "runtime/locks/CoroutineLockComponent.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tests/platform/logs/FileLogWorld.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/GameReset.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Testing
{

/// The files of a "BasePackage" of hot-update code as the content tool writes it: the two modules,
/// their symbol files and a metadata group (the folder "aot", one bundle), with the digest list of
/// the modules and the metadata, signed with `Key` for `ListedVersion`.
struct CodeContent
{
    /// Path in the package's source folder to the file's bytes.
    std::map<std::string, std::string> Files;
    std::string PackageVersion = "3";
    std::string ListedVersion = "3";
    CodeSignKeyPair Key = CodeSignature::GenerateKeyPair();
    bool WithDigestList = true;
    /// Files changed after the list was signed.
    std::map<std::string, std::string> ChangedAfterSigning;

    /// Modules of the given bytes, symbol files, and three metadata files.
    [[nodiscard]] static CodeContent Of(std::string model, std::string hotfix)
    {
        CodeContent content;
        content.Files = {
            {"HotDll_Model.dll", std::move(model)},         {"HotDll_Hotfix.dll", std::move(hotfix)},
            {"HotDll_Model.pdb", "model symbols"},          {"HotDll_Hotfix.pdb", "hotfix symbols"},
            {"aot/mscorlib.dll", "mscorlib metadata"},      {"aot/System.dll", "System metadata"},
            {"aot/System.Core.dll", "System.Core metadata"}};
        return content;
    }
};

/// `events` as a trace lists them: within each stretch between two events that are neither log
/// lines nor marks, the log lines before the marks, each in its own order.
[[nodiscard]] inline std::vector<std::string> Canonical(std::vector<std::string> events)
{
    const auto isLine = [](const std::string& e)
    { return e.starts_with("info ") || e.starts_with("warning ") || e.starts_with("error "); };
    const auto isMark = [](const std::string& e) { return e.starts_with("mark "); };
    auto stretch = events.begin();
    while (stretch != events.end())
    {
        const auto end = std::find_if(stretch, events.end(),
                                      [&](const std::string& e) { return !isLine(e) && !isMark(e); });
        std::stable_partition(stretch, end, isLine);
        stretch = end == events.end() ? end : end + 1;
    }
    return events;
}

/// Sets `Define::IsEditor` for as long as it lives.
class EditorScope
{
public:
    explicit EditorScope(bool editor) : previous(std::exchange(Define::IsEditor, editor)) {}
    EditorScope(const EditorScope&) = delete;
    EditorScope& operator=(const EditorScope&) = delete;
    EditorScope(EditorScope&&) = delete;
    EditorScope& operator=(EditorScope&&) = delete;
    ~EditorScope() { Define::IsEditor = previous; }

private:
    bool previous;
};

/// The start-up's services as the entry registers them, on a manual clock, with a log file as the
/// logger's sink (start-marks go into it) and the console captured; the asset-package system with
/// "BasePackage" in the packaged files of a temporary folder; the package configuration; and the
/// code loader. `Step` runs one frame. `Trace` tells what happened, in order: the frames
/// ("frame"), the log lines ("info …", "warning …") and start-marks ("mark 70/22 …"), and whatever
/// `Note` was given. Log lines and marks are read from two places (the console and the log file),
/// so within one stretch between two notes or frames the log lines are listed first: compare
/// with `Canonical` of the events in their true order.
class CodeLoaderWorld
{
public:
    CodeLoaderWorld()
    {
        fileLog->Init((folder / "logs"));
        logger.SetILog(fileLog);
        ResetAssets();
        package.Info = std::make_shared<Client::PackageInfo>();
    }
    CodeLoaderWorld(const CodeLoaderWorld&) = delete;
    CodeLoaderWorld& operator=(const CodeLoaderWorld&) = delete;
    CodeLoaderWorld(CodeLoaderWorld&&) = delete;
    CodeLoaderWorld& operator=(CodeLoaderWorld&&) = delete;
    ~CodeLoaderWorld()
    {
        Game::Close();
        Assets::AssetSystem::Destroy();
    }

    /// Builds "BasePackage" of `content` into the packaged files, initialises it, and gives the
    /// application the content's public key.
    void Publish(const CodeContent& content)
    {
        const std::filesystem::path source = folder.Path() / "source";
        std::filesystem::remove_all(source);
        std::vector<std::string> code;
        for (const auto& [path, bytes] : content.Files)
        {
            WriteTextFile(source / path, bytes);
        }
        if (content.WithDigestList)
        {
            std::vector<CodeFile> files;
            for (const auto& [path, bytes] : content.Files)
            {
                const std::string name = std::filesystem::path(path).filename().string();
                if (name.ends_with(".dll"))
                {
                    files.emplace_back(name, std::as_bytes(std::span(bytes)));
                }
            }
            const SignedCodeDigestList list =
                SignCodeDigests(content.ListedVersion, files, content.Key.PrivateKeyPem);
            WriteTextFile(source / CodeDigestList::Location, list.List);
            WriteTextFile(
                source / CodeDigestList::SignatureLocation,
                std::string(reinterpret_cast<const char*>(list.Signature.data()), list.Signature.size()));
        }
        for (const auto& [path, bytes] : content.ChangedAfterSigning)
        {
            WriteTextFile(source / path, bytes);
        }
        const std::string root = folder / ("buildin/" + std::string(Client::AssetPackageDefine::BasePackage));
        std::filesystem::remove_all(root);
        Assets::PackageBuilder::Build({.PackageName = std::string(Client::AssetPackageDefine::BasePackage),
                                       .PackageVersion = content.PackageVersion,
                                       .SourceFolder = source.string(),
                                       .Tags = {},
                                       .OutputFolder = root,
                                       .Encryption = nullptr,
                                       .Progress = nullptr});
        package.Info->CodeSignKey = content.Key.PublicKey;
        Open();
    }

    /// Initialises "BasePackage" from the packaged files under `packageRoot` (the folder that holds
    /// the packages' folders; the temporary folder's when empty), its bundles read through
    /// `decryption` (stored as they are when null).
    void Open(const std::string& packageRoot = {},
              std::shared_ptr<Assets::IDecryptionServices> decryption = nullptr)
    {
        Assets::ResourcePackage& base =
            Assets::AssetSystem::CreatePackage(std::string(Client::AssetPackageDefine::BasePackage));
        Assets::HostPlayModeParameters parameters;
        parameters.BuildinFileSystemParameters =
            Assets::FileSystemParameters::CreateDefaultBuildinFileSystemParameters(std::move(decryption),
                                                                                   packageRoot);
        parameters.CacheFileSystemParameters =
            Assets::FileSystemParameters::CreateDefaultCacheFileSystemParameters(
                std::make_shared<Client::RemoteServices>(
                    "http://127.0.0.1:9/unused", "http://127.0.0.1:9/unused", "http://127.0.0.1:9/unused"));
        const auto initialising = base.InitializeAsync(std::move(parameters));
        for (int frame = 0; frame < 100 && !initialising->IsDone(); ++frame)
        {
            Assets::AssetSystem::Update();
        }
        console.Clear();
    }

    /// The asset-package system anew, without packages.
    void ResetAssets()
    {
        Assets::AssetSystem::Destroy();
        Assets::AssetSystem::Initialize();
        Assets::AssetSystem::SetBuildinRoot(folder / "buildin");
        Assets::AssetSystem::SetCacheRoot(folder / "cache");
    }

    [[nodiscard]] static Assets::ResourcePackage& BasePackage()
    {
        return Assets::AssetSystem::GetPackage(Client::AssetPackageDefine::BasePackage);
    }

    /// One frame: the frame loop's update (timers), the asset-package system's step, the late update.
    void Step()
    {
        Flush();
        trace_.emplace_back("frame");
        clock.Advance(std::chrono::milliseconds(16));
        Game::Update();
        Assets::AssetSystem::Update();
        Game::LateUpdate();
        Game::FrameFinishUpdate();
    }

    /// Frames until `task` has ended (at most `frames`); its outcome.
    TaskOutcome<void> Run(VyrTask task, int frames = 200)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Detail::Observe(std::move(task), outcome);
        for (int frame = 0; frame < frames && !outcome->Done; ++frame)
        {
            Step();
        }
        Flush();
        return *outcome;
    }

    /// Adds an event to the trace, after what was logged before it.
    void Note(std::string event)
    {
        Flush();
        trace_.push_back(std::move(event));
    }

    [[nodiscard]] const std::vector<std::string>& Trace()
    {
        Flush();
        return trace_;
    }

    ManualClock clock;
    ClockScope useClock{clock};
    GameReset reset;
    Engine::SystemInfoOverride device{TestDevice()};
    Engine::ConsoleCapture console;
    TempFolder folder;
    MainThreadSynchronizationContext& context = Game::AddSingleton<MainThreadSynchronizationContext>();
    Options& options = Game::AddSingleton<Options>();
    TimeInfo& time = Game::AddSingleton<TimeInfo>();
    Logger& logger = Game::AddSingleton<Logger>();
    ObjectPool& pool = Game::AddSingleton<ObjectPool>();
    IdGenerater& ids = Game::AddSingleton<IdGenerater>();
    EventSystem& events = Game::AddSingleton<EventSystem>();
    TimerComponent& timers = Game::AddSingleton<TimerComponent>();
    CoroutineLockComponent& locks = Game::AddSingleton<CoroutineLockComponent>();
    Client::Package& package = Game::AddSingleton<Client::Package>();
    CodeLoader& loader = Game::AddSingleton<CodeLoader>();
    std::shared_ptr<FileLog> fileLog = std::make_shared<FileLog>();

private:
    /// Moves what the console and the log file received since the last flush into the trace.
    void Flush()
    {
        const std::vector<Engine::ConsoleEntry> entries = console.Entries();
        for (std::size_t i = consoleSeen_; i < entries.size(); ++i)
        {
            const char* kind = entries[i].Kind == Engine::ConsoleEntryKind::Log       ? "info "
                               : entries[i].Kind == Engine::ConsoleEntryKind::Warning ? "warning "
                                                                                      : "error ";
            trace_.push_back(kind + entries[i].Text.substr(0, entries[i].Text.find('\n')));
        }
        consoleSeen_ = entries.size();
        const std::filesystem::path written = folder.Path() / "logs" / "FileLogWriteDir";
        std::vector<std::string> lines;
        for (const std::string& name : FileLogWorld::FileNames(written))
        {
            for (std::string& line : FileLogWorld::LinesOf(ReadTextFile(written / name)))
            {
                lines.push_back(std::move(line));
            }
        }
        for (std::size_t i = linesSeen_; i < lines.size(); ++i)
        {
            const auto mark = JsonHelper::FromJson<EnterGameLog>(lines[i]);
            trace_.push_back("mark " + std::to_string(mark.Step) + "/" + std::to_string(mark.Step2) + " " +
                             mark.data.value_or(""));
        }
        linesSeen_ = lines.size();
    }

    std::vector<std::string> trace_;
    std::size_t consoleSeen_ = 0;
    std::size_t linesSeen_ = 0;
};

/// Runs `LoadDllAsync` to its end and checks that the sample game's two modules came in.
inline void ExpectTheSampleGameLoads(CodeLoaderWorld& world)
{
    const auto loaded = world.Run(world.loader.LoadDllAsync());
    ASSERT_TRUE(loaded.Done);
    ASSERT_EQ(loaded.FaultMessage(), "");
    ASSERT_NE(world.loader.model, nullptr);
    ASSERT_NE(world.loader.hotfix, nullptr);
    EXPECT_EQ(world.loader.model->Name(), "Vyr.Model");
    EXPECT_EQ(world.loader.hotfix->Name(), "Vyr.Hotfix");
}

}  // namespace Vyr::Testing
