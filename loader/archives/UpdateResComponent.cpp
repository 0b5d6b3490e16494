/*
 * Drives the resource update as a loop in Run: compare the local resource version with the remote
 * ZipResMinVer, find the archive record, download the archive, check it, and begin again after a
 * message box when a step reports no success. Start hands Run the shared counters, which the
 * download's progress callback writes and the component's byte getters read. The loop ends with
 * IsSuccese set after a passed check, or unset when no update is called for; the archive is left
 * packed on disk.
 */
#include "loader/archives/UpdateResComponent.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/FileVerifyResult.h"
#include "loader/archives/UpdateResHelper.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/config/RemoteVersion.h"
#include "loader/launcher/ConfirmBoxStart.h"

namespace Vyr::Client
{

namespace
{

// The remote version description in force, or null.
const RemoteVersionInfo* RemoteInfo()
{
    const RemoteVersion* remote = RemoteVersion::Instance();
    return remote != nullptr ? remote->Info.get() : nullptr;
}

bool UpdatesEnabled()
{
    const Package* package = Package::Instance();
    if (package == nullptr || package->Info == nullptr)
    {
        throw NullReferenceException(
            "the resource update is asked for before the package configuration was read");
    }
    return package->Info->IsUpdate;
}

// Answers are not examined: whatever the player presses, the next pass follows.
VyrTaskT<int> ShowBox(std::string title, std::string content, std::string titleSure)
{
    return ConfirmBoxStart::Instance()->ShowAsync(std::move(title), std::move(content), std::move(titleSure),
                                                  std::string{});
}

}  // namespace

bool UpdateResComponent::IsNeedUpdate() const
{
    const RemoteVersionInfo* remote = RemoteInfo();
    // The null test comes first, so without a remote description the answer is false even before
    // the package configuration was read; UpdatesEnabled would throw there.
    if (remote == nullptr || !UpdatesEnabled())
    {
        return false;
    }
    return PackageVerHelper::GetLocalResVer() < remote->ZipResMinVer;
}

VyrTaskT<UpdateResult> UpdateResComponent::Start(ProgressCallback onprogress)
{
    // Start is a plain function, not a coroutine, so an empty callback throws at the call itself
    // instead of faulting the returned task.
    if (!onprogress)
    {
        throw ArgumentNullException("onprogress");
    }
    return Run(counters_, std::move(onprogress));
}

VyrTaskT<UpdateResult> UpdateResComponent::Run(std::shared_ptr<Counters> counters,
                                               ProgressCallback onprogress)
{
    Log::Info("更新准备");
    UpdateResult result;
    if (RemoteInfo() == nullptr)
    {
        co_return result;
    }
    for (;;)
    {
        const std::int32_t ilocalResVer = PackageVerHelper::GetLocalResVer();
        // Read again each pass: a new version check may have replaced the description.
        const RemoteVersionInfo* remote = RemoteInfo();
        // Equal versions need no update: with ZipResMinVer 5, a local 5 ends the loop and a local
        // 4 goes on.
        if (remote == nullptr || !UpdatesEnabled() || ilocalResVer >= remote->ZipResMinVer)
        {
            Log::Info("版本号最新，无需更新");
            co_return result;
        }
        // The larger of the two versions names the release directory: prefix "res/" with minimum 5
        // and maximum 8 gives "res/8". The local version does not enter the address; it picks the
        // record inside the list.
        const std::string zipurl = Format("{0}{1}", remote->ZipResUrl.value_or(std::string{}),
                                          std::max(remote->ZipResMinVer, remote->ZipResMaxVer));
        const VyrTaskT<std::optional<ZipFileInfo>> find =
            UpdateResHelper::GetUpdateFileInfo(ilocalResVer, zipurl, "zipinfolist.txt");
        std::optional<ZipFileInfo> zipFileInfo = co_await find;
        // Stored before the outcome is known, so a result can carry a record while IsSuccese is
        // still false.
        result.ZipFileInfo = zipFileInfo;
        if (!zipFileInfo)
        {
            const VyrTaskT<int> box = ShowBox(
                PackageLan::GetText("ResUpdateError"),
                Format("{0}:no find zipfile {1}", PackageLan::GetText("ResUpdateErrorTitle"), ilocalResVer),
                std::string{});
            co_await box;
            continue;
        }
        const std::string name = zipFileInfo->Name.value_or(std::string{});
        counters->Total = zipFileInfo->Size;
        // The callback is copied, not moved, because a later pass needs it again. Holding the
        // counters by shared pointer keeps the write valid even if the component is gone by then.
        UpdateResHelper::ProgressCallback progress =
            [counters, onprogress](std::int64_t total, std::int64_t current)
        {
            counters->Current = current;
            onprogress(total, current);
        };
        const VyrTaskT<std::string> download =
            UpdateResHelper::DownloadRes(zipurl, *zipFileInfo, std::move(progress));
        const std::string err = co_await download;
        if (!err.empty())
        {
            const VyrTaskT<int> box =
                ShowBox(PackageLan::GetText("ResUpdateError"),
                        Format("{0}:{1} error:{2}", PackageLan::GetText("ResUpdateErrorTitle"), name, err),
                        std::string{});
            co_await box;
            continue;
        }
        const VyrTaskT<int> verifying = UpdateResHelper::Verifying(zipFileInfo);
        const int verifyResult = co_await verifying;
        if (verifyResult == static_cast<int>(FileVerifyResult::Succeed))
        {
            Log::Info("更新包校验成功");
            result.IsSuccese = true;
            co_return result;
        }
        const auto named = static_cast<FileVerifyResult>(verifyResult);
        Log::Error("更新包校验出错 ret {0} {1}", named, name);
        const VyrTaskT<int> box =
            ShowBox(PackageLan::GetText("VerifyingError"), PackageLan::GetText("VerifyingTip") + ":" + name,
                    PackageLan::GetText("ReDownload"));
        co_await box;
        // The deletion is what lets the next pass make progress: DownloadRes takes a file of at
        // least Size bytes as complete, so a full-length archive with a wrong CRC would be
        // accepted again without a request and fail the same check each time.
        const std::string path = ArchiveFiles::PathOf(*zipFileInfo);
        if (std::filesystem::exists(path))
        {
            Log::Error("校验出错删除更新包 ret {0} {1}", named, name);
            ArchiveFiles::Delete(path);
        }
    }
}

}  // namespace Vyr::Client
