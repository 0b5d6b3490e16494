/*
 * Runs the start-up version check as a chain of coroutines: `Start` repeats `FetchDescription`
 * until a pass gets through, then hands the parsed description to `Decide`, which returns at once
 * or shows an update box and waits. The passes share the `RemoteVersion` singleton, while the
 * content-server list travels in a local of `Start`. The member `tcs` ties a waiting box to the
 * component, so another `Start` or a `Dispose` can end that wait. The package, its configuration
 * and the remote version singleton must exist before `Start` runs.
 */
#include "loader/launcher/CheckVersionComponent.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/RandomGenerator.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "core/text/Format.h"
#include "host/engine/Console.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/RemoteVersion.h"
#include "loader/config/RemoteVersionInfo.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "loader/launcher/LauncherApplication.h"
#include "loader/launcher/LauncherSingletons.h"
#include "loader/web/MultiUrlFileDownloader.h"
#include "loader/web/MultiUrlHttpClient.h"
#include "loader/web/WebRequestHelper.h"
#include "platform/logs/FileLog.h"
#include "platform/records/FileLogHelper.h"
#include "platform/records/LogDesInfo.h"
#include "runtime/time/TimeHelper.h"

namespace Vyr::Client
{
namespace
{

/// How the update boxes show a code version to the player.
std::string VersionText(std::int64_t version)
{
    // For display only: version 42 reads "1.42", while comparisons use the bare number.
    return "1." + std::to_string(version);
}

/// The first redirection whose range holds `appVer`, or "".
std::string RedirectionFor(const RemoteVersionInfo& info, std::int32_t appVer)
{
    if (!info.ResetRemoteVersions.has_value())
    {
        return {};
    }
    for (const ResetRemoteVersion& reset : *info.ResetRemoteVersions)
    {
        // List order decides: once an entry gives an address, later entries are not asked, even if
        // their ranges overlap.
        if (std::string url = reset.GetUrl(appVer); !url.empty())
        {
            return url;
        }
    }
    return {};
}

/// The update boxes' sure action: the update link, opened when it is a web address, then the end.
void OpenUpdateAndQuit(const std::string& link)
{
    LauncherApplication::OpenWebAddress(link);
    LauncherApplication::Quit(LauncherApplication::UpdateExitCode);
}

/// Takes the content-server list for the text fetches and the downloads alike (one list object).
void TakeCdnUrls(std::vector<std::string> urls)
{
    // Copied here because the list is moved away on the next line.
    RequirePackageInfo().CDNUrls = urls;
    const UrlList list = MakeUrlList(std::move(urls));
    MultiUrlHttpClient::Init(list);
    MultiUrlFileDownloader::Init(list);
}

}  // namespace

CheckVersionComponent::~CheckVersionComponent()
{
    tcs.Abandon();
}

void CheckVersionComponent::Dispose()
{
    tcs.Abandon();
}

std::string CheckVersionComponent::UrlAddVer(std::string_view url)
{
    // "page" becomes "page?v=17" and "page?id=3" becomes "page?id=3&v=17". An empty address gives
    // "?v=17", which `OpenWebAddress` refuses.
    const std::string_view separator = url.find('?') != std::string_view::npos ? "&v=" : "?v=";
    return std::string(url) + std::string(separator) + std::to_string(RandomGenerator::RandUInt32());
}

VyrTask CheckVersionComponent::Start()
{
    if (tcs && !tcs.IsCompleted())
    {
        // An earlier check that waits on a box goes on; it touches nothing of this one.
        const VyrTask earlier = std::exchange(tcs, {});
        // The waiter can resume inside this call, so the member was emptied first.
        earlier.SetResult();
    }
    tcs = VyrTask::Create(false);
    // The local copy goes to `Decide`: by the time a box is up, the member may hold a newer wait
    // or be gone with the component.
    const VyrTask wait = tcs;

    // Read outside the loop, so a missing package or configuration faults the task instead of
    // showing the retry box.
    const std::string address = RequirePackage().RemoteVersionUrl();
    const std::uint32_t appVer = RequirePackageInfo().AppVer;
    Engine::Console::Log("CheckVersion " + address);

    const std::int64_t totalStart = TimeHelper::ClientFrameTime();
    std::int32_t requstCount = 0;
    std::vector<std::string> cdnUrls;
    // There is no limit on attempts, but each failed one waits for the player's answer, so the
    // loop does not spin.
    for (;;)
    {
        ++requstCount;
        const std::int64_t attemptStart = TimeHelper::ClientFrameTime();
        std::exception_ptr failure;
        try
        {
            // A failed pass may leave a list behind, since it is filled before the
            // resource-version fetch that can still throw.
            cdnUrls.clear();
            co_await FetchDescription(address, static_cast<std::int32_t>(appVer), &cdnUrls);
        }
        catch (...)
        {
            // `co_await` is not allowed in a catch handler, so the exception is kept and the box
            // is shown after it.
            failure = std::current_exception();
        }
        if (failure == nullptr)
        {
            break;
        }
        const std::int64_t now = TimeHelper::ClientFrameTime();
        // The log gets the whole exception, the box its first line. With empty captions and no
        // actions the box shows only the sure button, and whatever it answers starts the next
        // pass.
        Log::Error("游戏版本检查错误 requstCount={0} 耗时:{1} 总耗时:{2} {3} ", requstCount,
                   now - attemptStart, now - totalStart, ExceptionToString(failure));
        (void)co_await ConfirmBoxStart::Instance()->ShowAsync(
            PackageLan::GetText("VerCheckError"),
            PackageLan::GetText("RemoteFileGetError") + ":" + LauncherApplication::BoxText(failure), "", "");
    }
    // An empty list means the description names no servers, and the list already in use stays.
    if (!cdnUrls.empty())
    {
        TakeCdnUrls(std::move(cdnUrls));
    }

    const std::shared_ptr<const RemoteVersionInfo> info = RequireRemoteVersion().Info;
    FileLogHelper::WritePlayerEnterGameMark(
        58, 2, "游戏版本检查 获取远程版本成功",
        Format("minCode={0},maxCode={1} 总耗时:{2}", info->MinCodeVersion, info->MaxCodeVersion,
               TimeHelper::ClientFrameTime() - totalStart));
    co_await Decide(info, appVer, wait);
}

VyrTask CheckVersionComponent::FetchDescription(std::string address, std::int32_t appVer,
                                                std::vector<std::string>* cdnUrls)
{
    RemoteVersion& remote = RequireRemoteVersion();
    const std::string data = co_await MultiUrlHttpClient::Get(std::move(address), FetchTimeout);
    Engine::Console::Log(data);
    // Set before parsing, so malformed text leaves the new `Data` beside the old `Info`. A
    // redirection below replaces `Info` but not `Data`.
    remote.Data = data;
    remote.Info = std::make_shared<RemoteVersionInfo>(JsonHelper::FromJson<RemoteVersionInfo>(data));

    // One redirection at most; the redirected description's own redirections are not followed.
    if (std::string redirection = RedirectionFor(*remote.Info, appVer); !redirection.empty())
    {
        const std::string redirected = co_await MultiUrlHttpClient::Get(std::move(redirection), FetchTimeout);
        // An empty answer keeps the first description in force.
        if (!redirected.empty())
        {
            Engine::Console::Log(redirected);
            remote.Info =
                std::make_shared<RemoteVersionInfo>(JsonHelper::FromJson<RemoteVersionInfo>(redirected));
        }
    }
    // Held across the next wait, so the versions are written to the description this pass parsed
    // even if `remote.Info` changes meanwhile.
    const std::shared_ptr<RemoteVersionInfo> info = remote.Info;

    if (info->ResetCDNUrls.has_value() && !info->ResetCDNUrls->empty())
    {
        *cdnUrls = *info->ResetCDNUrls;
    }

    const std::string resVerUrl = info->ResVerUrl.value_or(std::string());
    if (!resVerUrl.empty())
    {
        // A relative address is already served by the list this pass found, which the client
        // takes only once the whole pass has succeeded.
        // (No co_await inside a conditional expression: g++ 12 destroys its temporaries twice.)
        VyrTaskT<std::string> fetch =
            MultiUrlHttpClient::IsAbsolute(resVerUrl) || cdnUrls->empty()
                ? MultiUrlHttpClient::Get(resVerUrl, FetchTimeout)
                : MultiUrlHttpClient::GetByUrls(MakeUrlList(*cdnUrls), resVerUrl, FetchTimeout);
        const std::string answer = co_await fetch;
        if (!answer.empty())
        {
            Engine::Console::Log(answer);
            const auto resInfo = JsonHelper::FromJson<RemoteResInfo>(answer);
            info->ResVer = resInfo.ResVer;
            info->ZipResMinVer = resInfo.ZipResMinVer;
            info->ZipResMaxVer = resInfo.ZipResMaxVer;
        }
    }
}

VyrTask CheckVersionComponent::Decide(std::shared_ptr<const RemoteVersionInfo> info, std::uint32_t appVer,
                                      VyrTask wait)
{
    // The limits are signed 32-bit numbers, the application's version an unsigned one.
    const auto version = static_cast<std::int64_t>(appVer);
    // Both sides are 64-bit, so a listed -1 does not match version 4294967295, as it would in a
    // mixed 32-bit comparison.
    const bool listed = info->ForceCodeVersion.has_value() &&
                        std::ranges::any_of(*info->ForceCodeVersion, [version](std::int32_t forced)
                                            { return static_cast<std::int64_t>(forced) == version; });
    const bool forced = listed || info->MinCodeVersion > version;
    // With version 7, a minimum of 5 and a maximum of 9, the update is offered if `MaxCodeIsTip`
    // is set; a minimum of 8 forces it instead.
    const bool offered = !forced && info->MaxCodeVersion > version && info->MaxCodeIsTip;
    if (!forced && !offered)
    {
        co_return;
    }

    std::string link = UrlAddVer(info->PackageUrl.value_or(std::string()));
    const std::string message = forced ? info->MinCodeVersionMSG.value_or(std::string())
                                       : info->MaxCodeVersionMSG.value_or(std::string());
    // The message is a template: "{0} to {1}" with version 7 and maximum 9 gives "1.7 to 1.9". A
    // forced update names the maximum too, not the minimum.
    const std::string content = SafeFormat(message, VersionText(version), VersionText(info->MaxCodeVersion));
    const std::shared_ptr<ConfirmBoxStart> box = ConfirmBoxStart::Instance();
    // The callback owns its link, because the box may run it after this coroutine has ended.
    auto update = [link = std::move(link)] { OpenUpdateAndQuit(link); };
    if (forced)
    {
        // Without a cancel action the box shows only the sure button, and nothing in it completes
        // `wait`.
        box->Show(PackageLan::GetText("Update"), content, std::move(update));
    }
    else
    {
        box->Show(PackageLan::GetText("Update"), content, std::move(update),
                  [wait]
                  {
                      // A later `Start` may have completed this wait while the box was still up.
                      if (!wait.IsCompleted())
                      {
                          wait.SetResult();
                      }
                  });
    }
    co_await wait;
}

VyrTask CheckVersionComponent::SendLogNoCatch(std::string str)
{
    // The lookups are inside the try as well, so a missing package ends on the console like a
    // failed post.
    try
    {
        const Package& package = RequirePackage();
        const PackageInfo& info = RequirePackageInfo();
        const std::string logUrl = info.LogUrl.value_or(std::string());
        if (!logUrl.empty())
        {
            NetErrorLog record;
            record.data = std::move(str);
            record.file_name = "TestError";
            record.Time = TimeHelper::ClientFrameTime();
            // Derived from `record.Time`, so both fields describe the same moment.
            record.StrTime = FileLog::ToStringZone(record.Time, 8, "yyyy-MM-dd HH:mm:ss");
            record.Plat = package.Plat;
            record.Device = package.Device;
            record.channe_group_id = info.ChanelName;
            co_await WebRequestHelper::PostJson(logUrl, record);
        }
    }
    catch (...)
    {
        Engine::Console::LogError(ExceptionToString(std::current_exception()));
    }
}

}  // namespace Vyr::Client
