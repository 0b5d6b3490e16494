// The start window's permission and review-mode checks.

#include <cstdint>
#include <optional>
#include <string>

#include "core/errors/Exception.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/ParseText.h"
#include "loader/launcher/LauncherSingletons.h"
#include "loader/launcher/StartWindow.h"
#include "loader/web/MultiUrlHttpClient.h"
#include "loader/web/WebRequestHelper.h"
#include "platform/sdk/SdkManager.h"

namespace Vyr::Client
{
namespace
{

/// Seconds the review number may take to arrive.
constexpr float ReviewFetchTimeout = 15.0F;

/// The review number, or none when it cannot be had from an absolute address: a failed request
/// there leaves review mode off. From a relative address every content server is asked, and
/// their all failing fails the step.
VyrTaskT<std::optional<std::string>> FetchReviewNumber(std::string link)
{
    if (!MultiUrlHttpClient::IsAbsolute(link))
    {
        co_return co_await MultiUrlHttpClient::Get(std::move(link), ReviewFetchTimeout);
    }
    std::optional<std::string> text;
    try
    {
        text = co_await MultiUrlHttpClient::Get(std::move(link), ReviewFetchTimeout);
    }
    catch (const WebRequestException&)
    {
        // Already logged by the request helper.
    }
    co_return text;
}

}  // namespace

VyrTask StartWindow::CheckPermission()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    SetText(PackageLan::GetText("CheckPermission"));
    // Off Android there is no SDK that could grant the permissions: the bridge answers false to
    // every question, and waiting for it would stop the start-up for good.
    if (!SdkManager::IsAndroid())
    {
        co_return;
    }
    while (!SdkManager::Instance().CheckPermissionIsOpen())
    {
        co_await WaitFrame();
    }
}

VyrTask StartWindow::CheckSheHe()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    // Copies: the singletons are looked up again after the fetch.
    const PackageInfo& info = RequirePackageInfo();
    const std::int32_t sheheType = info.ShenHeType;
    const std::uint32_t appVer = info.AppVer;
    const std::optional<std::string> reviewUrl = info.ShenHeCDNUrl;
    if (sheheType == 2 || sheheType == 3)
    {
        SetText(PackageLan::GetText("VerCheckIng") + ".");
        RequirePackage().IsSheHe = false;
        if (!reviewUrl.has_value())
        {
            throw NullReferenceException("the review check has no review address (ShenHeCDNUrl)");
        }
        const std::optional<std::string> answer = co_await FetchReviewNumber(*reviewUrl);
        const std::optional<std::int32_t> number =
            answer.has_value() ? ParseText::TryParseInt32(*answer) : std::nullopt;
        // The application's version is unsigned, the review number signed: both fit in 64 bits.
        if (number.has_value() && static_cast<std::int64_t>(appVer) >= *number)
        {
            RequirePackage().IsSheHe = true;
        }
    }
    const bool isSheHe = RequirePackage().IsSheHe;
    SdkManager::Instance().SetSheHeState(sheheType, isSheHe);
    if (!isSheHe && m_vertext != nullptr)
    {
        m_vertext->SetVisible(true);
    }
}

}  // namespace Vyr::Client
