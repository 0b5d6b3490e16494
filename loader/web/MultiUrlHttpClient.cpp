#include "loader/web/MultiUrlHttpClient.h"

#include <exception>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "loader/web/WebRequestHelper.h"

namespace Vyr
{

using Client::WebRequestHelper;

namespace
{

UrlList& Current() noexcept
{
    static UrlList urls;
    return urls;
}

VyrTaskT<std::string> TryAll(UrlList urls, std::string link, float timeout, bool randomise)
{
    std::string ex;
    try
    {
        if (!urls)
        {
            throw NullReferenceException("Object reference not set to an instance of an object.");
        }
        for (const std::string& base : *urls)
        {
            const std::string url = base + link;
            try
            {
                // Kept out of the co_await expression: g++ 12 destroys temporaries of a
                // conditional inside one twice.
                std::string target = randomise ? WebRequestHelper::GetLinkRand(url) : url;
                const auto request = co_await WebRequestHelper::HttpGetWebRequest(std::move(target),
                                                                                  static_cast<int>(timeout));
                if (WebRequestHelper::IsSuccess(*request))
                {
                    co_return request->Text();
                }
                ex = WebRequestHelper::Describe(*request, url);
            }
            catch (...)
            {
                // One address that cannot even be asked must not end the failover.
                ex = ExceptionToString(std::current_exception());
            }
            Log::Error(ex);
        }
        throw Exception("http error ex:" + ex);
    }
    catch (...)
    {
        throw Exception(Format(" {0} {1}", ex, ExceptionToString(std::current_exception())));
    }
}

}  // namespace

const UrlList& MultiUrlHttpClient::Urls() noexcept
{
    return Current();
}

void MultiUrlHttpClient::Init(UrlList urls)
{
    Current() = std::move(urls);
}

bool MultiUrlHttpClient::IsAbsolute(std::string_view link) noexcept
{
    return link.starts_with("http://") || link.starts_with("https://");
}

std::string MultiUrlHttpClient::GetLinkFirst(std::string_view link)
{
    return GetLinkFirst(Current(), link);
}

std::string MultiUrlHttpClient::GetLinkFirst(const UrlList& urls, std::string_view link)
{
    if (link.empty())
    {
        return {};
    }
    if (IsAbsolute(link) || !urls || urls->empty())
    {
        return std::string(link);
    }
    return urls->front() + std::string(link);
}

VyrTaskT<std::string> MultiUrlHttpClient::Get(std::string link, float timeout)
{
    if (IsAbsolute(link))
    {
        return WebRequestHelper::Get(std::move(link), timeout);
    }
    return GetByUrls(Current(), std::move(link), timeout);
}

VyrTaskT<std::string> MultiUrlHttpClient::GetByUrls(std::string link, float timeout)
{
    return GetByUrls(Current(), std::move(link), timeout);
}

VyrTaskT<std::string> MultiUrlHttpClient::GetByUrls(UrlList urls, std::string link, float timeout)
{
    return TryAll(std::move(urls), std::move(link), timeout, false);
}

VyrTaskT<std::string> MultiUrlHttpClient::GetApendRand(std::string link, float timeout)
{
    if (IsAbsolute(link))
    {
        return WebRequestHelper::GetApendRand(std::move(link), timeout);
    }
    return GetApendRandByUrls(Current(), std::move(link), timeout);
}

VyrTaskT<std::string> MultiUrlHttpClient::GetApendRandByUrls(std::string link, float timeout)
{
    return GetApendRandByUrls(Current(), std::move(link), timeout);
}

VyrTaskT<std::string> MultiUrlHttpClient::GetApendRandByUrls(UrlList urls, std::string link, float timeout)
{
    return TryAll(std::move(urls), std::move(link), timeout, true);
}

}  // namespace Vyr
