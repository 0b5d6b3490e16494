#include "loader/archives/UnPackComponent.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "core/compression/ZipHelper.h"
#include "core/crypto/EncryptHelper.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "host/engine/HeadlessEngine.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/ResourceRoots.h"
#include "loader/config/PackageLan.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "platform/records/FileLogHelper.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/threading/ThreadTask.h"

namespace Vyr::Client
{

namespace fs = std::filesystem;

namespace
{

void QuitApplication()
{
    if (Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current())
    {
        engine->Quit();
    }
}

// The answer is not examined: the run goes on the same way whatever the player presses.
VyrTaskT<int> ShowBox(std::string title, std::string content, std::string titleSure)
{
    return ConfirmBoxStart::Instance()->ShowAsync(std::move(title), std::move(content), std::move(titleSure),
                                                  std::string{});
}

void RemoveTemporary(const std::string& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The receivers of one run's unscrambling reports. Main thread only.
struct RunListeners
{
    UnPackComponent::ProgressCallback Decrypt;
};

}  // namespace

// The worker's part of a run: unscramble, then unzip. It touches only the files, the counters and
// the main-thread queue; callbacks are reached through weak references, locked on the main thread.
class UnPackComponent::Work
{
public:
    struct Outcome
    {
        bool Unzipped = false;
    };

    std::string ZipfilePath;
    std::string TmpzipfilePath;
    std::string Target;
    std::uint16_t Key = 0;
    std::shared_ptr<Counters> Shared;
    std::weak_ptr<State> Component;
    std::weak_ptr<RunListeners> Listeners;
    std::shared_ptr<ThreadSynchronizationContext> MainThread;
    std::shared_ptr<Outcome> Result;

    void operator()() const
    {
        EncryptHelper::DoDecryptFile(ZipfilePath, TmpzipfilePath, Key,
                                     [this](std::int64_t total, std::int64_t done)
                                     {
                                         MainThread->Post(
                                             [listeners = Listeners, total, done]
                                             {
                                                 const auto run = listeners.lock();
                                                 if (run && run->Decrypt)
                                                 {
                                                     run->Decrypt(total, done);
                                                 }
                                             });
                                     });
        try
        {
            Result->Unzipped = ZipHelper::UnZip(TmpzipfilePath, Target, true, {},
                                                [this](std::int64_t uncompressed, std::int64_t compressed)
                                                { OnProgressThread(uncompressed, compressed); });
        }
        catch (const IOException&)
        {
            // A damaged archive (the unzipper has logged why): the run treats it as not unzipped.
            Result->Unzipped = false;
        }
    }

private:
    void OnProgressThread(std::int64_t uncompressed, std::int64_t compressed) const
    {
        Shared->Current.store(compressed, std::memory_order_relaxed);
        // The receiver sees the counts as they are when the call runs, not as they were here.
        MainThread->Post(
            [component = Component]
            {
                const auto state = component.lock();
                if (state && state->Progress)
                {
                    state->Progress(state->Shared->Total.load(std::memory_order_relaxed),
                                    state->Shared->Current.load(std::memory_order_relaxed));
                }
            });
    }
};

VyrTaskT<UnPackResult> UnPackComponent::Start(std::optional<ZipFileInfo> zipFileInfo,
                                              ProgressCallback onprogress, ProgressCallback Decryptprogress)
{
    return Run(state_, ArchiveKey, std::move(zipFileInfo), std::move(onprogress), std::move(Decryptprogress));
}

VyrTaskT<UnPackResult> UnPackComponent::Run(std::shared_ptr<State> state, std::uint16_t key,
                                            std::optional<ZipFileInfo> zipFileInfo,
                                            ProgressCallback onprogress, ProgressCallback Decryptprogress)
{
    Log::Info("解压准备");
    state->Progress = std::move(onprogress);
    if (!zipFileInfo)
    {
        Log::Warning("解压包为空");
        co_return UnPackResult::NoArchive;
    }
    state->Shared->Total.store(zipFileInfo->Size, std::memory_order_relaxed);
    state->Shared->Current.store(0, std::memory_order_relaxed);
    const std::string name = zipFileInfo->Name.value_or(std::string{});
    const std::string zipfilePath = ArchiveFiles::PathOf(*zipFileInfo);
    if (!fs::exists(zipfilePath))
    {
        Log::Error("未找到 解压包 " + zipfilePath);
        const VyrTaskT<int> box = ShowBox(PackageLan::GetText("UnPuckTitle"),
                                          PackageLan::GetText("UnPuckTitle") + ":" + name, std::string{});
        co_await box;
        QuitApplication();
        co_return UnPackResult::ArchiveMissing;
    }

    Log::Info("解压开始.. " + zipfilePath);
    FileLogHelper::WritePlayerEnterGameMark(60, 22, "游戏资源 更新包解压开始 zipfilePath=" + zipfilePath);
    const std::string tmpzipfilePath = ArchiveFiles::TemporaryPathOf(zipfilePath);
    const MainThreadSynchronizationContext* main = MainThreadSynchronizationContext::Instance();
    if (main == nullptr)
    {
        throw InvalidOperationException("unpacking needs the MainThreadSynchronizationContext registered");
    }
    const auto listeners = std::make_shared<RunListeners>(RunListeners{std::move(Decryptprogress)});
    Work work{.ZipfilePath = zipfilePath,
              .TmpzipfilePath = tmpzipfilePath,
              .Target = ResourceRoots::BuildinRoot(),
              .Key = key,
              .Shared = state->Shared,
              .Component = state,
              .Listeners = listeners,
              .MainThread = main->Context(),
              .Result = std::make_shared<Work::Outcome>()};
    const std::shared_ptr<Work::Outcome> outcome = work.Result;
    try
    {
        const VyrTask unpacking = ThreadTask::RunAsync(std::move(work));
        co_await unpacking;
    }
    catch (...)
    {
        RemoveTemporary(tmpzipfilePath);
        throw;
    }
    RemoveTemporary(tmpzipfilePath);

    if (outcome->Unzipped)
    {
        Log::Info("解压成功 " + zipfilePath);
        FileLogHelper::WritePlayerEnterGameMark(60, 24, "游戏资源 更新包解压完成 zipfilePath=" + zipfilePath);
        PackageVerHelper::SetLocalResVer(zipFileInfo->MaxVer);
        if (fs::exists(zipfilePath))
        {
            ArchiveFiles::Delete(zipfilePath);
            Log::Info("删除解压文件 " + zipfilePath);
        }
        FileLogHelper::WritePlayerEnterGameMark(60, 26, "游戏资源 更新包解压成功 zipfilePath=" + zipfilePath);
        co_return UnPackResult::Unpacked;
    }

    // Unscrambling the same file again would fail the same way: the archive goes, and the caller
    // fetches a new one.
    Log::Error("解压失败 " + zipfilePath);
    ArchiveFiles::Delete(zipfilePath);
    const VyrTaskT<int> box =
        ShowBox(PackageLan::GetText("UnPuckFail"), PackageLan::GetText("UnPuckTitle") + ":" + name,
                PackageLan::GetText("ReUnPuck"));
    co_await box;
    co_return UnPackResult::Damaged;
}

}  // namespace Vyr::Client
