// The start window's refresh of the logo and background images.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "loader/config/RemoteVersion.h"
#include "loader/config/StartResVer.h"
#include "loader/launcher/StartImageFiles.h"
#include "loader/launcher/StartWindow.h"
#include "loader/web/MultiUrlHttpClient.h"

namespace Vyr::Client
{
namespace
{

/// Seconds the image versions may take to arrive.
constexpr float LogoFetchTimeout = 15.0F;

/// Whether the remote image is newer than the stored one and can be fetched.
bool IsNewer(const std::optional<std::string>& url, std::int64_t remote, std::int64_t local)
{
    return url.has_value() && !url->empty() && remote >= 1 && remote > local;
}

}  // namespace

VyrTask StartWindow::UpdateLogoRes2()
{
    // The refresh touches only the image folder: what is shown now stays as it is.
    try
    {
        const RemoteVersion* remote = RemoteVersion::Instance();
        if (remote == nullptr || remote->Info == nullptr || remote->Info->LogoVerUrl.value_or("").empty())
        {
            co_return;
        }
        const std::string data =
            co_await MultiUrlHttpClient::Get(*remote->Info->LogoVerUrl, LogoFetchTimeout);
        Log::Info("更新logo data:" + data);
        if (data.empty())
        {
            co_return;
        }
        const auto published = JsonHelper::FromJson<LogoResVer>(data);
        StartResVer stored = StartImageFiles::ReadVersions();

        // One image at a time; each success records that image's version and keeps the other's.
        // (No co_await inside a condition: g++ 12 mishandles awaits in short-circuit expressions.)
        if (IsNewer(published.StartLogoUrl, published.StartLogo, stored.StartLogo))
        {
            const bool downloaded = co_await StartImageFiles::Download(
                *published.StartLogoUrl, std::string(StartImageFiles::LogoFile));
            if (downloaded)
            {
                stored.StartLogo = published.StartLogo;
                StartImageFiles::WriteVersions(stored);
            }
        }
        if (IsNewer(published.StartBgUrl, published.StartBg, stored.StartBg))
        {
            const bool downloaded = co_await StartImageFiles::Download(
                *published.StartBgUrl, std::string(StartImageFiles::BackgroundFile));
            if (downloaded)
            {
                stored.StartBg = published.StartBg;
                StartImageFiles::WriteVersions(stored);
            }
        }
    }
    catch (...)
    {
        Log::Error(std::current_exception());
    }
}

}  // namespace Vyr::Client
