/*
 * Finds, downloads and checks one resource archive, with the ZipFileInfo record as the link
 * between the steps. GetUpdateFileInfo takes the record from a fetched list, DownloadRes uses its
 * name and size to fetch or continue the file, and Verifying compares that file's length and CRC
 * on a worker thread through UnPuckInThread. The methods share no state in memory; what passes
 * between them besides the record is the file at ArchiveFiles::PathOf. DownloadRes judges a file
 * already on disk by length alone, so Verifying has to follow it.
 */
#include "loader/archives/UpdateResHelper.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "core/RandomGenerator.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "host/assets/FileVerifier.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/FileVerifyResult.h"
#include "loader/web/MultiUrlFileDownloader.h"
#include "loader/web/MultiUrlHttpClient.h"
#include "loader/web/WebRequestHelper.h"
#include "platform/records/FileLogHelper.h"
#include "runtime/threading/ThreadTask.h"

namespace Vyr::Client
{

namespace fs = std::filesystem;

VyrTaskT<std::optional<ZipFileInfo>> UpdateResHelper::GetUpdateFileInfo(std::int32_t ilocalResVer,
                                                                        std::string resDir,
                                                                        std::string ziplistFile)
{
    const std::string url = resDir + "/" + ziplistFile;
    Log::Info("更新包获取 zipurl:" + url);
    std::string data;
    try
    {
        const VyrTaskT<std::string> fetch = MultiUrlHttpClient::Get(url, 3);
        data = co_await fetch;
    }
    catch (const WebRequestException& failed)
    {
        // The request's own failure says more than its description would as a list that does
        // not parse.
        Log::Error("the archive list " + url + " could not be fetched: " + failed.Message());
        throw;
    }
    Log::Info("更新包 data:" + data);
    const ZipFilesInfo list = ZipFilesInfo::Create(data);
    const ZipFileInfo* record = list.Get(ilocalResVer);
    if (record == nullptr)
    {
        Log::Error("未找到更新zip包 " + data);
        co_return std::nullopt;
    }
    // The name becomes part of the download address, and the record yields the local file's path,
    // so a name that is not plain is turned away before either is built. A record without a name
    // is tested as an empty string.
    if (!ArchiveFiles::IsPlainFileName(record->Name.value_or(std::string{})))
    {
        Log::Error("refusing the archive \"" + record->Name.value_or(std::string{}) + "\" of " + url +
                   ": its name is not a plain file name");
        co_return std::nullopt;
    }
    // The record was looked up in the local list, which ends with this coroutine, so the caller
    // gets a copy and not the pointer.
    co_return *record;
}

VyrTaskT<std::string> UpdateResHelper::DownloadRes(std::string resDir, ZipFileInfo zipFileInfo,
                                                   ProgressCallback onprogress)
{
    // The random number makes the address differ between calls, so a cache keyed by the full
    // address does not answer with an old copy. It is not part of the local path, and a partial
    // file is therefore found again.
    const std::string url = resDir + "/" + zipFileInfo.Name.value_or(std::string{}) +
                            Format("?v={0}", RandomGenerator::RandUInt32());
    const std::string path = ArchiveFiles::PathOf(zipFileInfo);
    if (fs::exists(path))
    {
        Log::Info("已存在更新包 Path:" + path);
        const auto length = static_cast<std::int64_t>(fs::file_size(path));
        // With Size 1000, a file of 1000 or 1200 bytes ends the step here without a progress
        // report, while one of 400 bytes goes on to the download.
        if (length >= zipFileInfo.Size)
        {
            co_return std::string{};
        }
        Log::Info("已存在更新包 size = {0},allSize = {1}，继续下载 Path:{2}", length, zipFileInfo.Size, path);
    }
    fs::create_directories(ArchiveFiles::Directory());
    FileLogHelper::WritePlayerEnterGameMark(62, 2, "游戏资源开始下载更新包 url=" + url);
    // The downloader reports just the current byte count; this adapter adds the record's Size as
    // the total and tolerates an empty callback.
    MultiUrlFileDownloader::ProgressCallback report =
        [onprogress = std::move(onprogress), size = zipFileInfo.Size](std::int64_t current)
    {
        if (onprogress)
        {
            onprogress(size, current);
        }
    };
    const VyrTaskT<std::string> download =
        MultiUrlFileDownloader::DownloadFileAsync(url, path, std::move(report), true);
    std::string err = co_await download;
    if (err.empty())
    {
        Log::Info("更新完成");
        FileLogHelper::WritePlayerEnterGameMark(62, 6, "游戏资源下载更新包完成 url=" + url);
        co_return std::string{};
    }
    Log::Error("更新出错 error:" + err + " url:" + url);
    FileLogHelper::WritePlayerEnterGameMark(62, 4, "游戏资源 下载更新包 出错 url=" + url + "，error=" + err);
    co_return err;
}

VyrTaskT<int> UpdateResHelper::Verifying(std::optional<ZipFileInfo> zipFileInfo)
{
    if (!zipFileInfo)
    {
        co_return static_cast<int>(FileVerifyResult::Succeed);
    }
    const std::string name = zipFileInfo->Name.value_or(std::string{});
    const std::string path = ArchiveFiles::PathOf(*zipFileInfo);
    Log::Info("更新包校验开始 " + name + " zipfilePath = " + path);
    // Written by the worker, read here after the await: the hand-back orders the two.
    auto result = std::make_shared<int>(static_cast<int>(FileVerifyResult::Succeed));
    // The lambda captures copies of the path, CRC and size and a shared result, so the worker does
    // not reach into this coroutine's frame.
    const VyrTask check =
        ThreadTask::RunAsync([result, path, crc = zipFileInfo->CRC, size = zipFileInfo->Size]
                             { *result = UnPuckInThread(path, crc, size); });
    co_await check;
    Log::Info("更新包校验完成 " + name);
    co_return *result;
}

int UpdateResHelper::UnPuckInThread(const std::string& tempFilePath, std::uint32_t CRC, std::int64_t size)
{
    try
    {
        // A negative size must not reach the unsigned cast below: -1 would become
        // 18446744073709551615, and an existing file would count as too short instead of too long.
        // The Verify call here serves just to tell a missing file from a present one.
        if (size < 0)
        {
            // No file is shorter than a negative length: any file there is too long.
            const bool missing =
                Assets::FileVerifier::Verify(tempFilePath, 0, 0) == Assets::VerifyResult::FileNotExisted;
            return static_cast<int>(missing ? FileVerifyResult::DataFileNotExisted
                                            : FileVerifyResult::FileOverflow);
        }
        return static_cast<int>(ToFileVerifyResult(
            Assets::FileVerifier::Verify(tempFilePath, static_cast<std::uint64_t>(size), CRC)));
    }
    catch (...)  // no memory for the path: the check failed inside
    {
        return static_cast<int>(FileVerifyResult::Exception);
    }
}

}  // namespace Vyr::Client
